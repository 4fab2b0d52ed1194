#pragma once

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_state.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <string>

// The world model of the agent: a working state collects what arrives and what is sent during a
// cycle; once per cycle the update pass completes it from the previous snapshot and publishes it.
class Field_Recog : public Field_Recog_Abstract {
public:
    using Field_Recog_State = ::Field_Recog_State;

    // side: 1 left, 2 right; the uniform number and the play mode come from the server's reply
    // to the handshake.
    Field_Recog(const SServer_Param& param, int side, int uniform_number,
                const std::string& team_name, Play_Mode play_mode, bool goalie, bool true_view);

    void receive_message(const SServer_Message& message, const Time_Stamp& received) override;
    void sent_turn_neck(const Angle& neck_turn, const Time_Stamp& sent) override;
    void sent_command(const Soccer_Command& body) override;
    void set_opponent_team_name(const std::string& name) override;
    void update() override;
    ref_count_ptr<const Field_Recog_Snapshot> snapshot() const override;
    Soccer_Composite_Command last_command() const override;
    bool make_say_message(std::string* out, const Soccer_Composite_Command& command) const override;

    const SServer_Param& sserver_param() const { return *params; }
    // The published snapshot's members.
    const Ball_Info& ball() const { return published->ball; }
    const std::vector<Player_Info>& teammate() const { return published->teammate; }
    const std::vector<Player_Info>& opponent() const { return published->opponent; }
    const std::vector<Player_Info>& unknown_player() const { return published->unknown_player; }
    const Self_Info& self() const { return published->self; }
    const Game_State& game_state() const { return published->game_state; }
    const Field_Recog_Snapshot::Fullstate& fullstate() const { return published->fullstate; }

    // The state being filled during this cycle; for tests and for the update pass.
    const Field_Recog_State& working_state() const { return *working; }

private:
    // Raises the cycle's newest message time.
    void counts(long time);

    const SServer_Param* params;
    bool goalie;
    bool true_view;
    ref_count_ptr<Field_Recog_State> published;
    ref_count_ptr<Field_Recog_State> working;
};
