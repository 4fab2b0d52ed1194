#pragma once

#include "field_recog/estimate_records.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/fullstate_info.h"
#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/player_type_table.h"
#include "soccer_basic_lib/referee_info.h"
#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/soccer_composite_command.h"
#include "soccer_basic_lib/sserver_message.h"
#include "soccer_basic_lib/sserver_param.h"
#include "time_stamp/time_stamp.h"

#include <string>
#include <vector>

// What the agent knows of the ball.
struct Ball_Info {
    D2_Vector_with_Region coordinate;
    D2_Vector_with_Region velocity;
    // The last cycles in which the coordinate and the velocity were seen.
    Game_Time coordinate_time{-1, 0};
    Game_Time velocity_time{-1, 0};
    // The coordinate and velocity as last seen.
    D2_Vector_with_Region sight_coordinate;
    D2_Vector_with_Region sight_velocity;
    int coordinate_accuracy_level = NEVER_ESTIMATED;
    int velocity_accuracy_level = NEVER_ESTIMATED;
    int coordinate_sight_accuracy_level = NEVER_ESTIMATED;
    int velocity_sight_accuracy_level = NEVER_ESTIMATED;
};

// What the agent knows of its own body.
struct Self_Info {
    struct View_Width_Value {
        bool valid = false;
        View_Width value = View_Width::Normal;
    };
    struct View_Quality_Value {
        bool valid = false;
        View_Quality value = View_Quality::High;
    };

    View_Width_Value view_width;
    View_Quality_Value view_quality;
    // Stamina in the server's units, effort as a factor, speed as the amount of the velocity.
    Ranged_Double stamina;
    Ranged_Double effort;
    Ranged_Double speed;
    // Relative to the body.
    Ranged_Angle neck_angle;
    // Absolute.
    Ranged_Angle body_angle;
    D2_Vector_with_Region coordinate;
    D2_Vector_with_Region velocity;
};

// The state of the game as the agent knows it; play modes and sides are relative to our team.
struct Game_State {
    explicit Game_State(const SServer_Param& param);

    // The referee message behind the current play mode; all zeros when there is none.
    Referee_Info current_referee_message() const;

    bool game_over = false;
    // The protocol version of the last server_param message: 7, 8 with tackle_dist, -1 for
    // its positional form.
    int version = 7;
    Game_Time time;
    // 1 left, 2 right, 0 not yet known.
    int side = 0;
    int self_player_number = -1;
    std::string team_name;
    std::string opponent_team_name;
    int our_score = 0;
    int opponent_score = 0;
    Play_Mode play_mode = Play_Mode::Unknown;
    long play_mode_time = -1;
    // The last referee message that was not a plain play-mode change, and its time.
    long referee_time = -1;
    Referee_Info referee_message;
    // Shared by the copies of a state.
    ref_count_ptr<Player_Type_Table> player_type_table;
};

// The parameters with the simulator's defaults, for the base world model's snapshots.
const SServer_Param& default_server_param();

// The world model the agent runtime drives: it takes the parsed messages and the commands sent,
// and publishes one immutable picture per cycle.
class Field_Recog_Abstract {
public:
    // What the agent knows of one player. The uniform number is the place in its team's list.
    struct Player_Info {
        D2_Vector_with_Region coordinate;
        D2_Vector_with_Region velocity;
        // Absolute body direction, and the face direction relative to the body.
        Ranged_Angle body_angle;
        Ranged_Angle face_angle;
        // The full state that last set this estimate; (-1, 0) for one that sight produced.
        Game_Time time{-1, 0};
        int coordinate_accuracy_level = NEVER_ESTIMATED;
        int velocity_accuracy_level = NEVER_ESTIMATED;

        // Drops the estimate; the time of the full state that last set it stays.
        void forget() {
            const Game_Time kept = time;
            *this = Player_Info();
            time = kept;
        }
    };

    // The picture of one cycle; published once and then only read.
    class Field_Recog_Snapshot {
    public:
        explicit Field_Recog_Snapshot(const SServer_Param& param);
        Field_Recog_Snapshot(const Field_Recog_Snapshot&) = default;
        Field_Recog_Snapshot& operator=(const Field_Recog_Snapshot&) = default;
        virtual ~Field_Recog_Snapshot() = default;

        struct Fullstate {
            // Nothing sets it.
            long time = -1;
            ref_count_ptr<const Fullstate_Info> info;
        };

        const SServer_Param* params;
        Ball_Info ball;
        // Element i describes uniform number i + 1.
        std::vector<Player_Info> teammate;
        std::vector<Player_Info> opponent;
        // Players seen without a uniform number (of a known team) or without a side.
        std::vector<Player_Info> unknown_teammate;
        std::vector<Player_Info> unknown_opponent;
        std::vector<Player_Info> unknown_player;
        Self_Info self;
        Game_State game_state;
        int our_goalie_number = -1;
        int opponent_goalie_number = -1;
        // x of the lines held by the opponents' and by our defenders.
        double opponent_defense_line = 0.0;
        double our_defense_line = 0.0;
        Fullstate fullstate;
    };

    Field_Recog_Abstract() = default;
    Field_Recog_Abstract(const Field_Recog_Abstract&) = delete;
    Field_Recog_Abstract& operator=(const Field_Recog_Abstract&) = delete;
    virtual ~Field_Recog_Abstract() = default;

    virtual void receive_message(const SServer_Message& message, const Time_Stamp& received);
    virtual void sent_turn_neck(const Angle& neck_turn, const Time_Stamp& sent);
    virtual void sent_command(const Soccer_Command& body);
    virtual void set_opponent_team_name(const std::string& name);
    virtual void update();
    virtual ref_count_ptr<const Field_Recog_Snapshot> snapshot() const;
    virtual Soccer_Composite_Command last_command() const;
    // Writes the cycle's say text into out (when not null); false when there is none.
    virtual bool make_say_message(std::string* out, const Soccer_Composite_Command& command) const;
};
