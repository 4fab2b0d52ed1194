#pragma once

#include "basic_action/act_face_body_and_neck_to.h"
#include "basic_action/act_face_to.h"
#include "basic_action/soccer_action.h"
#include "soccer_basic_lib/soccer_composite_command.h"

#include <functional>
#include <optional>
#include <vector>

class Field_Recog_Interface;
class Player_Reference;

// This cycle's look at the worst-known part of the field: the ball, the opponent goalkeeper,
// players whose side or position is poorly known, or else the next direction of a fixed tour
// of the field. Body and neck turn toward it.
Soccer_Composite_Command get_info_command(const Field_Recog_Interface& field_recog);

// Starts the tour of the field over, at 0 degrees; the tour is shared by the whole process.
void reset_default_look_index();

// The looks of get_info_command, for decisions that vary it: each gives its facing look when
// it has someone to look at and the face does not point there yet.
namespace get_info_look {

// A player seen without number or side is looked at only when nearer than this.
constexpr double unidentified_look_distance = 20.0;

// Whether a player counts for a choice; an empty test lets every one count.
using Player_Test = std::function<bool(const Player_Reference&)>;

// The count players given by entry: one of the interface's lists of players seen without
// number or side.
std::vector<Player_Reference> unidentified_players(
    const Field_Recog_Interface& field_recog, int count,
    Player_Reference (Field_Recog_Interface::*entry)(int) const);
// The other players within radius whose position is old but not forgotten.
std::vector<Player_Reference> uncertain_players(const Field_Recog_Interface& field_recog,
                                                double radius);
// Of the players that pass the test, the nearest to the agent; the first of equals.
std::optional<Player_Reference> nearest_to_self(const Field_Recog_Interface& field_recog,
                                                const std::vector<Player_Reference>& players,
                                                const Player_Test& test = {});
// Of the players that pass the test, the one whose position is the oldest; the first of
// equals.
std::optional<Player_Reference> least_certain(const std::vector<Player_Reference>& players,
                                              const Player_Test& test = {});

// The nearest of count players given by entry (one of the interface's lists of players seen
// without number or side), when nearer than 20.
std::optional<Act_Face_Body_And_Neck_To> nearest_unidentified(
    const Field_Recog_Interface& field_recog, int count,
    Player_Reference (Field_Recog_Interface::*entry)(int) const);
// The nearest other player within 12 whose position is old but not forgotten.
std::optional<Act_Face_Body_And_Neck_To> near_uncertain_player(
    const Field_Recog_Interface& field_recog);
// The least certain other player within 40 whose position is old but not forgotten.
std::optional<Act_Face_Body_And_Neck_To> least_certain_player(
    const Field_Recog_Interface& field_recog);
// The facing of the tour's direction of index, which steps on to the next direction; done or
// not.
Act_Face_To default_look(const Field_Recog_Interface& field_recog, int& index);

}  // namespace get_info_look

// Sends get_info_command once.
class Act_Get_Info : public Soccer_Action {
public:
    explicit Act_Get_Info(const Field_Recog_Interface& field_recog);

    Soccer_Composite_Command action() override;
    ref_count_ptr<Soccer_Action> clone() const override;

    virtual Soccer_Composite_Command decide();
};
