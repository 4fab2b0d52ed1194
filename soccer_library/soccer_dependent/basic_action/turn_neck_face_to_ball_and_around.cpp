/*
 * Picks this cycle's neck turn to merge behind a given body command, judging every candidate
 * against the posture that command will leave. It tries, in order: a stale ball; the opponent
 * goalie near the opponents' defence line; the nearest side-unknown player; the nearest visible
 * player with an old position within 12; the visible player with the oldest position within 40;
 * and the nearest unidentified teammate, then opponent. Each of these is taken only if it is
 * visible from that posture. When none qualifies, it steps through fixed scan directions held in
 * file-level state shared by every call. The action class wraps this as a one-shot action.
 */
#include "basic_action/turn_neck_face_to_ball_and_around.h"

#include "basic_action/turn_neck_face_to.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"
#include "field_recog/player_predicate.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// How far the neck reaches from the body; half the view cone is added to it.
const double neck_reach = 1.5707963267948966;

// A ball slower than this never counts as moving away.
const double least_moving_ball_speed = 0.01;
// A seen ball up to this far is looked at when its velocity is older than the level below,
// unless it is near and moving away.
const double ball_watch_distance = 20.0;
// The velocity must be older than this level before the ball is looked at for it.
const int old_ball_velocity_level = -8;
const double ball_leaving_distance = 3.0;

// The opponent goalkeeper is watched from this far short of the opponents' defence line.
const double goalie_watch_margin = 10.0;
// The goalie's position is wanted once its level is below goalie_far_old_level within
// goalie_far_distance, or below goalie_near_old_level within goalie_near_distance. Example: a
// goalie 4 away at level -2 passes only the near test.
const double goalie_far_distance = 30.0;
const int goalie_far_old_level = -4;
const double goalie_near_distance = 5.0;
const int goalie_near_old_level = 0;

const double unidentified_watch_distance = 20.0;
const double near_old_player_radius = 12.0;
const double old_player_radius = 40.0;
// Positions at levels in [-50, -5) are old but not yet lost.
const int oldest_level_watched = -50;
const int old_player_level = -5;

// Scan direction c lies (c - scan_start) steps from direction 0, so the nine counter values span
// -4 to +4 steps.
const double scan_step = 0.7853981633974483;
const int scan_directions = 9;
// Because 5 and 9 share no factor, the counter visits every value once per nine calls: 4, 0, 5, 1,
// 6, 2, 7, 3, 8, then 4 again. The directions in steps are 0, -4, 1, -3, 2, -2, 3, -1, 4.
const int scan_advance = 5;
// The counter value of direction 0.
const int scan_start = 4;

// Shared by every caller and kept across cycles; only reset_neck_scan_counter puts it back to
// direction 0.
int scan_counter = scan_start;

using Predicate = ref_count_ptr<const Player_Predicate_Entity>;

// The posture after the body command, against which every look is judged.
struct Posture {
    D2_Vector position;
    Angle body_direction;
};

// Largest angle from the predicted body at which something can still be seen.
double visibility_limit(const Field_Recog_Interface& field_recog) {
    // Example: with a view cone whose half-width is added to neck_reach, anything within that
    // combined angle of the predicted body can be brought into view.
    return neck_reach + view_width_angle(field_recog.self().view_width()).radian() / 2.0;
}

bool direction_visible(const Field_Recog_Interface& field_recog, const Angle& direction,
                       const Angle& body_direction) {
    const double off_body = normalize_angle((direction - body_direction).radian(), true);
    // The angle is normalised first, so directions just either side of a half turn are compared by
    // their short way round.
    return std::fabs(off_body) <= visibility_limit(field_recog);
}

bool point_visible(const Field_Recog_Interface& field_recog, const D2_Vector& point,
                   const Posture& posture) {
    return direction_visible(field_recog, (point - posture.position).theta(),
                             posture.body_direction);
}

bool player_visible(const Field_Recog_Interface& field_recog, const Player_Reference& player,
                    const Posture& posture) {
    // Players are judged at their look point, so a moving player counts as visible by where it is
    // heading.
    return point_visible(field_recog, look_point(player), posture);
}

double distance_from_self(const Field_Recog_Interface& field_recog,
                          const Soccer_Object_Reference& object) {
    return object.coordinate().vector.distance(field_recog.self().coordinate().vector);
}

bool ball_wanted(const Field_Recog_Interface& field_recog) {
    const Ball_Reference& ball = field_recog.ball();
    // A ball whose coordinate level is negative is always wanted, whatever its distance; the
    // caller still needs it to be visible.
    if (ball.coordinate().accuracy_level < 0) {
        return true;
    }
    const D2_Vector& own = field_recog.self().coordinate().vector;
    const D2_Vector& velocity = ball.velocity().vector;
    const double toward_ball = (ball.coordinate().vector - own).theta().radian();
    // Moving away means the velocity points within neck_reach of the line from us to the ball, and
    // the ball is faster than least_moving_ball_speed.
    const bool moving_away =
        std::fabs(normalize_angle(velocity.theta().radian() - toward_ball, true)) < neck_reach &&
        velocity.r() > least_moving_ball_speed;
    const double distance = distance_from_self(field_recog, ball);
    // A ball up to 3 away that is leaving us is skipped even with an old velocity.
    return distance <= ball_watch_distance &&
           ball.velocity().accuracy_level < old_ball_velocity_level &&
           !(distance <= ball_leaving_distance && moving_away);
}

bool goalie_wanted(const Field_Recog_Interface& field_recog, const Player_Reference& goalie) {
    const int level = goalie.coordinate().accuracy_level;
    const double distance = distance_from_self(field_recog, goalie);
    return (distance < goalie_far_distance && level < goalie_far_old_level) ||
           (distance < goalie_near_distance && level < goalie_near_old_level);
}

// Players other than us within radius whose positions are old.
std::vector<Player_Reference> old_players_within(const Field_Recog_Interface& field_recog,
                                                 double radius) {
    // Players that pass the level -50 test but fail the level -5 test: old positions that are
    // still tracked.
    const Predicate old_players(new And_Player_Predicate(
        Predicate(new All_Player_Except_Self_Predicate()),
        Predicate(new Self_Close_Player_Predicate(field_recog, radius)),
        Predicate(new Coordinate_Accurate_Player_Predicate(oldest_level_watched)),
        Predicate(new Not_Player_Predicate(
            Predicate(new Coordinate_Accurate_Player_Predicate(old_player_level))))));
    return field_recog.players(old_players);
}

// Whether the nearest visible one of count players given by player_at(i), written to found, is
// nearer than the watch distance.
template <typename Player_At>
bool nearest_visible_within(const Field_Recog_Interface& field_recog, int count,
                            Player_At player_at, const Posture& posture, Player_Reference* found) {
    bool any = false;
    double nearest = 0.0;
    for (int i = 0; i < count; ++i) {
        const Player_Reference player = player_at(i);
        if (!player_visible(field_recog, player, posture)) {
            continue;
        }
        const double distance = distance_from_self(field_recog, player);
        // On equal distances the earlier index is kept. The caller reads found only when this
        // returns true.
        if (!any || distance < nearest) {
            any = true;
            nearest = distance;
            *found = player;
        }
    }
    return any && nearest < unidentified_watch_distance;
}

// The neck part of the last step: the next of the nine directions.
Soccer_Composite_Command next_scan_direction(const Field_Recog_Interface& field_recog,
                                             const Posture& posture) {
    // The direction is taken from the counter before it advances, so the first call after a reset
    // aims at direction 0.
    const Angle direction = Radian((scan_counter - scan_start) * scan_step);
    scan_counter = (scan_counter + scan_advance) % scan_directions;
    const Angle neck = field_recog.self().neck_angle();
    if (direction_visible(field_recog, direction, posture.body_direction)) {
        // The turn is measured from where the face points now, body plus neck, to the target
        // direction, normalised.
        return Soccer_Command::turn_neck(
            Radian(normalize_angle((direction - (posture.body_direction + neck)).radian(), true)));
    }
    // Out of reach, the neck goes halfway toward it from the body.
    return Soccer_Command::turn_neck(direction / 2.0 - neck);
}

}  // namespace

bool visible_after_command(const Field_Recog_Interface& field_recog,
                           const Soccer_Object_Reference& object,
                           const D2_Vector& predicted_position,
                           const Angle& predicted_body_direction) {
    // The same visibility test the chooser uses, for callers that have predicted their own
    // posture.
    return point_visible(field_recog, look_point(object),
                         Posture{predicted_position, predicted_body_direction});
}

Soccer_Composite_Command turn_neck_face_to_object(const Field_Recog_Interface& field_recog,
                                                  const Soccer_Composite_Command& body,
                                                  const Soccer_Object_Reference& object) {
    // Returns the body command with the neck turn merged in, unlike turn_neck_face_to, which
    // returns the neck part alone.
    return body.merged(turn_neck_face_to(field_recog, body, look_point(object)));
}

void reset_neck_scan_counter() { scan_counter = scan_start; }

Soccer_Composite_Command turn_neck_face_to_ball_and_around(const Field_Recog_Interface& field_recog,
                                                           const Soccer_Composite_Command& body) {
    Posture posture;
    // Predicted once, so every candidate below is judged against the same posture.
    predict_self_after_command(field_recog, body, posture.position, posture.body_direction);

    // A wanted ball that the predicted posture cannot bring into view falls through to the later
    // candidates.
    if (ball_wanted(field_recog) &&
        point_visible(field_recog, look_point(field_recog.ball()), posture)) {
        return body.merged(turn_neck_face_to_ball(field_recog, body));
    }

    const Team_Reference opponents = field_recog.opponent_team();
    const Player_Reference goalie = opponents.goalie();
    // Debug output only; it does not change the decision.
    if (debug_stream.good()) {
        if (!goalie.is_valid()) {
            debug_stream << "opponent goalie unknown" << std::endl;
        }
        debug_stream << "opponent defence line = " << opponents.defense_line() << std::endl;
    }
    // The goalie is considered only when our x lies beyond the opponents' defence line minus
    // goalie_watch_margin.
    if (field_recog.self().coordinate().vector.x() >
            opponents.defense_line() - goalie_watch_margin &&
        goalie.is_valid() && goalie_wanted(field_recog, goalie) &&
        player_visible(field_recog, goalie, posture)) {
        return turn_neck_face_to_object(field_recog, body, goalie);
    }

    // Of the players seen without side only the nearest counts, visible or not.
    if (field_recog.n_unknown_players() != 0) {
        Player_Reference nearest = field_recog.unknown_player(0);
        double nearest_distance = distance_from_self(field_recog, nearest);
        // On equal distances the first unknown player is kept.
        for (int i = 1; i < field_recog.n_unknown_players(); ++i) {
            const Player_Reference player = field_recog.unknown_player(i);
            const double distance = distance_from_self(field_recog, player);
            if (distance < nearest_distance) {
                nearest = player;
                nearest_distance = distance;
            }
        }
        // If the nearest is far or out of view, the next block is tried; other side-unknown
        // players are not looked at here.
        if (nearest_distance < unidentified_watch_distance &&
            player_visible(field_recog, nearest, posture)) {
            return turn_neck_face_to_object(field_recog, body, nearest);
        }
    }

    {
        // Points into near_old, which lives until the end of this block, so the pointer stays
        // valid until it is used.
        const Player_Reference* nearest = nullptr;
        double nearest_distance = 0.0;
        const std::vector<Player_Reference> near_old =
            old_players_within(field_recog, near_old_player_radius);
        for (const Player_Reference& player : near_old) {
            if (!player_visible(field_recog, player, posture)) {
                continue;
            }
            const double distance = distance_from_self(field_recog, player);
            if (nearest == nullptr || distance < nearest_distance) {
                nearest = &player;
                nearest_distance = distance;
            }
        }
        if (nearest != nullptr) {
            return turn_neck_face_to_object(field_recog, body, *nearest);
        }
    }

    {
        const Player_Reference* oldest = nullptr;
        const std::vector<Player_Reference> old =
            old_players_within(field_recog, old_player_radius);
        for (const Player_Reference& player : old) {
            // A lower level is an older position; on a tie the player found first is kept.
            if (player_visible(field_recog, player, posture) &&
                (oldest == nullptr ||
                 player.coordinate().accuracy_level < oldest->coordinate().accuracy_level)) {
                oldest = &player;
            }
        }
        if (oldest != nullptr) {
            return turn_neck_face_to_object(field_recog, body, *oldest);
        }
    }

    // Only a slot for nearest_visible_within to write into; it is read only when a search returns
    // true, and then holds that search's pick.
    Player_Reference unidentified(field_recog);
    // Teammates are searched first; the opponent search runs only when no visible teammate lies
    // within the watch distance.
    if (nearest_visible_within(
            field_recog, field_recog.n_unknown_teammates(),
            [&](int i) { return field_recog.unknown_teammate(i); }, posture, &unidentified) ||
        nearest_visible_within(
            field_recog, field_recog.n_unknown_opponents(),
            [&](int i) { return field_recog.unknown_opponent(i); }, posture, &unidentified)) {
        return turn_neck_face_to_object(field_recog, body, unidentified);
    }

    // The scan counter advances only when no target was chosen.
    return body.merged(next_scan_direction(field_recog, posture));
}

Act_Option_Turn_Neck_Face_To_Ball_And_Around::Act_Option_Turn_Neck_Face_To_Ball_And_Around(
    const Field_Recog_Interface& field_recog, const Soccer_Composite_Command& body)
    : Soccer_Action(field_recog), body(body) {}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To_Ball_And_Around::action() {
    trace_line("Act_Option_Turn_Neck_Face_To_Ball_And_Around::action()");
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Option_Turn_Neck_Face_To_Ball_And_Around::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Option_Turn_Neck_Face_To_Ball_And_Around(*this));
}

Soccer_Composite_Command Act_Option_Turn_Neck_Face_To_Ball_And_Around::decide() {
    // Marked finished before deciding, so the owner asks it for exactly one command.
    set_finished();
    return turn_neck_face_to_ball_and_around(field_recog_interface(), body);
}
