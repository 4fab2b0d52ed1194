#pragma once

#include "field_recog/field_recog_abstract.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/body_info.h"
#include "soccer_basic_lib/fullstate_info.h"
#include "soccer_basic_lib/sight_info.h"
#include "time_stamp/time_stamp.h"

class Sight_Analyzer;

// The teammates' ball report decoded in a cycle.
struct Heard_Ball {
    bool valid = false;
    int coordinate_accuracy = 0;
    D2_Vector coordinate;
    int velocity_accuracy = 0;
    D2_Vector velocity;
    long message_time = -1;
};

// One state of the world model: the snapshot part that readers see, and the raw material of the
// cycle (records received, commands sent) from which the update pass completes it.
class Field_Recog_State : public Field_Recog_Abstract::Field_Recog_Snapshot {
public:
    using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

    explicit Field_Recog_State(const SServer_Param& param) : Snapshot(param) {}
    // Copies the snapshot part of other; the raw material starts afresh.
    explicit Field_Recog_State(const Snapshot& other) : Snapshot(other) {}
    ~Field_Recog_State() override = default;

    // Completes this working state from the previous snapshot, the cycle's records and the
    // commands sent; true_view takes a current full state as the truth.
    void update(const ref_count_ptr<const Snapshot>& previous, const SServer_Param& param,
                const Soccer_Composite_Command& last_command, bool true_view);

    // The steps of the update pass that estimate the ball, the players and the defense lines.
    void estimate_ball(const ref_count_ptr<const Snapshot>& previous, const SServer_Param& param,
                       const ref_count_ptr<Sight_Analyzer>& sight,
                       const Soccer_Composite_Command& last_command);
    void estimate_players(const ref_count_ptr<const Snapshot>& previous, const SServer_Param& param,
                          const ref_count_ptr<Sight_Analyzer>& sight);
    void match_unidentified_players(const ref_count_ptr<const Snapshot>& previous,
                                    const SServer_Param& param);
    void estimate_defense_lines();

    ref_count_ptr<const Sight_Info> latest_sight;
    ref_count_ptr<const Body_Info> latest_body;
    ref_count_ptr<const Fullstate_Info> latest_fullstate;
    // The greatest time of the messages that counted in this cycle.
    long latest_message_time = -1;
    long sight_time = -1;
    long body_time = -1;
    long fullstate_time = -1;
    Time_Stamp sight_receipt_time;
    Time_Stamp body_receipt_time;
    Time_Stamp fullstate_receipt_time;
    // The neck turn and the body command handed to the connection in this cycle.
    bool turn_neck_sent = false;
    Angle turn_neck_angle;
    Time_Stamp turn_neck_send_time;
    Soccer_Command last_body_command;
    Heard_Ball heard_ball;
};
