/*
 * Chooses one look per cycle as a chain of helpers, each returning a command or nothing; the first
 * command found wins. The ball comes first when its estimate is stale. Next come the opponent
 * goalkeeper and the pass receiver, judged from the pass-course table's next move, then
 * get_info_look's unknown and uncertain players. Last is the default tour, kept in a process-wide
 * index. Act_Tolvane_Get_Info marks itself finished on its first decision, so it sends exactly one
 * such look.
 */
#include "skills/act_tolvane_get_info.h"

#include "basic_action/act_face_body_and_neck_to.h"
#include "basic_action/act_face_to.h"
#include "basic_action/act_face_to_ball.h"
#include "basic_action/act_find_teammate.h"
#include "basic_action/act_get_info.h"
#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "skills/pass_cource_table.h"

#include <optional>
#include <utility>

namespace {

// The tour's position, apart from get_info_command's: 4 is 0 degrees.
int look_target_index = 4;

// Straight-line distance from our position to the object's estimated position.
double distance_of(const Field_Recog_Interface& field_recog,
                   const Soccer_Object_Reference& object) {
    return (object.coordinate().vector - field_recog.self().coordinate().vector).r();
}

// The ball is looked at when its position estimate is below level 0, or when it is within 20 m and
// its velocity was last seen below level -8. It is also skipped when we already face it within the
// default tolerance. The neck is straightened along with the body turn.
std::optional<Soccer_Composite_Command> look_at_ball(const Field_Recog_Interface& field_recog) {
    const Ball_Reference& ball = field_recog.ball();
    // The velocity's age counts from its last sight, not from its last estimate.
    if (ball.coordinate().accuracy_level >= 0 &&
        (distance_of(field_recog, ball) > 20.0 || ball.velocity().sight_accuracy_level >= -8)) {
        return std::nullopt;
    }
    Act_Face_To_Ball face(field_recog, Act_Face_To_Ball::DEFAULT_TOLERANCE, Angle());
    if (face.finished()) {
        return std::nullopt;
    }
    trace_line("Tolvane_Get_Info ball");
    return face.command().merged(straightening_neck_turn(field_recog));
}

// Looked at when we are more than 10 m behind their defense line and he is valid, within 30 m and
// below level -5. He is also looked at before a shot when below level -2.
std::optional<Soccer_Composite_Command> look_at_opponent_goalie(
    const Field_Recog_Interface& field_recog, Pass_Cource_Kind kind) {
    const Team_Reference opponents = field_recog.opponent_team();
    const Player_Reference goalie = opponents.goalie();
    const int level = goalie.coordinate().accuracy_level;
    const bool near_and_old =
        field_recog.self().coordinate().vector.x() < opponents.defense_line() - 10.0 &&
        goalie.is_valid() && distance_of(field_recog, goalie) < 30.0 && level < -5;
    // Before a shot he must be fresh; an unknown goalkeeper is as old as can be.
    const bool before_shot = kind == Pass_Cource_Kind::Shoot && level < -2;
    if (!near_and_old && !before_shot) {
        return std::nullopt;
    }
    trace_line("Tolvane_Get_Info opponent goalie");
    // Looked at even when already faced: the look refreshes him.
    Act_Face_Body_And_Neck_To look(field_recog,
                                   goalie.coordinate().vector + goalie.velocity().vector, false,
                                   Act_Face_To::DEFAULT_TOLERANCE);
    return look.command();
}

// Only for a pass-receiver search. The number comes from the table, and a teammate already known
// to position level -3 and velocity level -4 is left alone.
std::optional<Soccer_Composite_Command> look_for_receiver(const Field_Recog_Interface& field_recog,
                                                          Pass_Cource_Kind kind, int number) {
    if (kind != Pass_Cource_Kind::Find_Pass_Receiver) {
        return std::nullopt;
    }
    const Player_Reference& receiver = field_recog.teammate(number);
    if (receiver.coordinate().accuracy_level >= -3 && receiver.velocity().accuracy_level >= -4) {
        return std::nullopt;
    }
    Act_Find_Teammate find(field_recog, number);
    if (find.finished()) {
        return std::nullopt;
    }
    trace_line("Tolvane_Get_Info pass recever");
    return find.command();
}

// Turns an optional look into its command, tracing text only when there is one.
std::optional<Soccer_Composite_Command> traced(std::optional<Act_Face_Body_And_Neck_To> look,
                                               const char* text) {
    if (!look) {
        return std::nullopt;
    }
    trace_line(text);
    return look->command();
}

}  // namespace

Soccer_Composite_Command choose_look_target(const Field_Recog_Interface& field_recog) {
    if (std::optional<Soccer_Composite_Command> look = look_at_ball(field_recog)) {
        return *look;
    }
    const std::pair<Pass_Cource_Kind, int> next =
        pass_cource_table(field_recog)->next_pass(field_recog);
    std::optional<Soccer_Composite_Command> look = look_at_opponent_goalie(field_recog, next.first);
    if (!look) {
        look = look_for_receiver(field_recog, next.first, next.second);
    }
    if (!look) {
        look =
            traced(get_info_look::nearest_unidentified(field_recog, field_recog.n_unknown_players(),
                                                       &Field_Recog_Interface::unknown_player),
                   "Tolvane_Get_Info unknown player");
    }
    if (!look) {
        look = traced(get_info_look::near_uncertain_player(field_recog),
                      "Tolvane_Get_Info near uncertain player");
    }
    if (!look) {
        look = traced(get_info_look::least_certain_player(field_recog),
                      "Tolvane_Get_Info uncertain player");
    }
    if (!look) {
        look = traced(
            get_info_look::nearest_unidentified(field_recog, field_recog.n_unknown_teammates(),
                                                &Field_Recog_Interface::unknown_teammate),
            "Tolvane_Get_Info unknown teammate");
    }
    if (!look) {
        look = traced(
            get_info_look::nearest_unidentified(field_recog, field_recog.n_unknown_opponents(),
                                                &Field_Recog_Interface::unknown_opponent),
            "Tolvane_Get_Info unknown opponent");
    }
    if (look) {
        return *look;
    }
    // When the default direction is already faced, an empty command is sent rather than a turn.
    Act_Face_To face = get_info_look::default_look(field_recog, look_target_index);
    if (face.finished()) {
        trace_line("Tolvane_Get_Info no command");
        return Soccer_Composite_Command();
    }
    trace_line("Tolvane_Get_Info default");
    return face.command().merged(straightening_neck_turn(field_recog));
}

// Index 4 is the tour's 0 degrees, matching the initial value above.
void reset_look_target_index() { look_target_index = 4; }

Act_Tolvane_Get_Info::Act_Tolvane_Get_Info(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Tolvane_Get_Info::action() {
    trace_line("Act_Tolvane_Get_Info::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Tolvane_Get_Info::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Tolvane_Get_Info(*this));
}

// The action finishes before returning, so it yields exactly one command.
Soccer_Composite_Command Act_Tolvane_Get_Info::decide() {
    set_finished();
    return choose_look_target(field_recog_interface());
}
