#pragma once

#include "field_recog/estimate_records.h"
#include "field_recog/field_recog_abstract.h"
#include "soccer_basic_lib/angle_range.h"
#include "soccer_basic_lib/sight_info.h"
#include "soccer_basic_lib/sserver_param.h"

#include "d2_region/d2_region.h"
#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <vector>

// One seen flag or goal prepared for self-localisation.
struct Analyzed_Landmark {
    Seen_Landmark landmark;
    // The table position of a named landmark; (0, 0) for one seen without its name.
    D2_Vector assumed_position;
    // The seen direction relative to the face, widened by its rounding to whole degrees.
    Angle_Range direction_range;
    // The true distances that the seen distance stands for.
    double distance_min = 0.0;
    double distance_max = 0.0;
};

// Turns one visual message into field terms: the agent's face and body direction, its own
// position, and the positions of the ball and the players it sees. Each result is worked out
// on its first request and kept for the life of the analyser, which is one cycle.
//
// A failed query never hands out a valid value: its out-record is marked invalid.
class Sight_Analyzer {
public:
    using Player_Info = Field_Recog_Abstract::Player_Info;

    // neck_range: the interval of the true neck angle (head relative to body).
    Sight_Analyzer(const ref_count_ptr<const Sight_Info>& sight, const SServer_Param& parameters,
                   const Angle_Range& neck_range);
    Sight_Analyzer(const Sight_Analyzer&) = delete;
    Sight_Analyzer& operator=(const Sight_Analyzer&) = delete;

    bool face_angle_known();
    // False without a seen field line; out is then invalid.
    bool body_angle(Ranged_Angle& out);
    bool body_angle_known();

    // False when the seen landmarks do not place the agent; out is then invalid, and the
    // face and body directions keep the values that the field line gave.
    bool self_coordinate(D2_Vector_with_Region& out);
    bool self_coordinate_known();
    void list_landmarks();
    // The region that the seen landmarks leave for the agent; narrows the face direction.
    bool analyze_self_region(D2_Region& out);
    // out is left as it was on failure.
    bool analyze_self_coordinate(D2_Vector_with_Region& out);
    // Where the agent stands if the landmark is where it is assumed to be.
    D2_Vector coordinate_from_landmark(const Analyzed_Landmark& landmark,
                                       const Ranged_Angle& face_direction) const;
    // An estimate from the landmarks alone, without regions; out is left as it was on failure.
    bool weighted_self_coordinate(D2_Vector& out);

    // The agent's velocity of this cycle; give it before asking for the ball or the players.
    void set_self_velocity(const D2_Vector_with_Region& velocity);
    // False while no velocity was given; out is then invalid.
    bool self_velocity(D2_Vector_with_Region& out);
    bool self_velocity_known();

    // Unless the ball was placed, only out's coordinate and velocity change (to invalid).
    void ball(Ball_Info& out);
    bool ball_known();
    // Teammates and opponents by uniform number - 1, then the players seen without a number
    // or side. Always true: without a placement the lists are reset or empty.
    bool players(std::vector<Player_Info>& teammate, std::vector<Player_Info>& opponent,
                 std::vector<Player_Info>& unknown_teammate,
                 std::vector<Player_Info>& unknown_opponent,
                 std::vector<Player_Info>& unknown_player);
    bool players_analyzed();
    // The goalkeepers' uniform numbers that the sight names, -1 when it names none; a null
    // pointer is skipped.
    void goalie_numbers(int* our, int* opponent) const;

private:
    void compute_face();
    void compute_body();
    void compute_self_coordinate();
    void compute_ball();
    void compute_players();
    // The agent's velocity for placing seen objects: the given one, else zero.
    D2_Vector agent_velocity() const;
    bool place_object(const Seen_Object& object, const D2_Vector& own_velocity,
                      D2_Vector_with_Region& coordinate, D2_Vector_with_Region& velocity) const;
    bool place_player(const Seen_Player& player, const D2_Vector& own_velocity,
                      Player_Info& out) const;

    ref_count_ptr<const Sight_Info> sight;
    const SServer_Param* parameters;
    Angle_Range neck_range;
    bool face_computed = false;
    Ranged_Angle face_direction;
    bool body_computed = false;
    Ranged_Angle body_direction;

    bool self_computed = false;
    D2_Vector_with_Region own_coordinate;
    bool landmarks_listed = false;
    // Nearest first.
    std::vector<Analyzed_Landmark> identified_landmarks;
    std::vector<Analyzed_Landmark> unidentified_landmarks;

    bool velocity_given = false;
    D2_Vector_with_Region own_velocity;
    bool ball_computed = false;
    bool ball_valid = false;
    Ball_Info ball_info;
    bool players_computed = false;
    bool players_valid = false;
    std::vector<Player_Info> teammate_list;
    std::vector<Player_Info> opponent_list;
    std::vector<Player_Info> unknown_teammate_list;
    std::vector<Player_Info> unknown_opponent_list;
    std::vector<Player_Info> unknown_player_list;
};
