#pragma once

// Builds the datagram of the server's visual message "(see T ...)" for a version-8 client from a
// world that the test knows exactly, as the current server sends it, so that world-model tests
// can check the pose that the agent recovers.
//
// What the server does, and what is modelled here:
// - Everything is worked out in the server's absolute field; a right-side observer's world is
//   turned half round first. Flags, goals and lines keep their absolute names on both sides.
// - Distance d and direction (relative to the face, body + neck) of each object. Landmarks and
//   lines report quantize(exp(quantize(log(d + 1e-10), 0.01)), 0.1), the ball and players the same
//   with 0.1 for 0.01; directions are rounded to whole degrees and written as integers.
// - An object is in view when |direction| < half the view width (narrow 45, normal 90, wide 180
//   degrees), a boundary that is exact: a flag at 45 degrees of a normal view is not in view.
//   Out of view and at most 3.0 m away it comes unnamed: "(F)", "(G)", "(B)", "(P)" with distance
//   and direction only. Lines are never unnamed.
// - Within 20 m a landmark or the ball adds its distance change and direction change; a player
//   adds his number (and "goalie"), the changes, his body and his face direction. The team name
//   is given within 40 m. Relative velocity v and unit vector u towards the object give
//   distance change = quantized distance * quantize((v.u) / d, 0.02) and direction change =
//   quantize(degrees((v.y u.x - v.x u.y) / d), 0.1); the signs of zeros are kept ("-0").
//   Landmarks stand still.
// - Between 20 and 40 m (the details) and between 40 and 60 m (the team name) the server draws at
//   random, with a chance falling linearly from 1 to 0. The generator takes the likelier outcome
//   instead: details up to 30 m, the team name up to 50 m.
// - A field line is seen where the face direction crosses it, at the distance along that ray;
//   from outside the field the ray can cross two lines, and both come, in the server's order
//   l, r, t, b. Its direction is that of the line relative to the face, in (-90, 90].
// - Order of items: landmarks in the server's fixed order, the ball, players in the order given,
//   lines. Numbers are written as the server writes them (six significant digits).
// - Low view quality gives directions only (modelled; not in the recordings).
// Not modelled: pointing arms and tackling marks of seen players, and a player in the cycle in
// which he connects (the server then reports his body turned by half a turn).
//
// The order of landmarks that the recordings never show together is chosen, and so is the order
// of the lines other than r before t.
//
// Against the recorded full-state game (736 sees, 8893 items) 97.6 % of the items come out
// byte for byte the same; every other one differs only in what the server drew at random.

#include "soccer_basic_lib/quantize_distance.h"
#include "soccer_basic_lib/soccer_command.h"

#include "d2_vector/d2_vector.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Another player in the observer's world, in the observer's own coordinates.
struct See_World_Player {
    // An empty name stands for the observer's own team.
    std::string team;
    int number = 1;
    bool goalie = false;
    D2_Vector position;
    D2_Vector velocity;
    // Field direction of the body; the neck is relative to it.
    Angle body_angle;
    Angle neck_angle;
};

// The observer and the world around him, in his own coordinates: his own goal at x = -52.5 on
// either side, as the world model sees it.
struct See_World {
    long time = 0;
    // 1 plays from the left, 2 from the right.
    int side = 1;
    std::string team;
    D2_Vector position;
    D2_Vector velocity;
    Angle body_angle;
    Angle neck_angle;
    View_Width view_width = View_Width::Normal;
    View_Quality view_quality = View_Quality::High;
    bool ball_on_field = true;
    D2_Vector ball_position;
    D2_Vector ball_velocity;
    std::vector<See_World_Player> players;
};

namespace see_generator_detail {

constexpr double radian_to_degree = 180.0 / Math_Extention::PI;
constexpr double visible_distance = 3.0;
constexpr double detail_distance = 30.0;
constexpr double team_distance = 50.0;
constexpr double landmark_step = 0.01;
constexpr double moving_step = 0.1;

struct Landmark {
    const char* name;
    double x;
    double y;
};

// The 55 flags and goals in absolute coordinates, in the order in which the server lists them.
inline const std::vector<Landmark>& landmarks() {
    static const std::vector<Landmark> table = [] {
        std::vector<Landmark> t = {
            {"f c", 0, 0},
            {"f c t", 0, -34},
            {"f c b", 0, 34},
            {"f l t", -52.5, -34},
            {"f l b", -52.5, 34},
            {"f r t", 52.5, -34},
            {"f r b", 52.5, 34},
            {"f g l b", -52.5, 7.01},
            {"g l", -52.5, 0},
            {"f g l t", -52.5, -7.01},
            {"f g r b", 52.5, 7.01},
            {"g r", 52.5, 0},
            {"f g r t", 52.5, -7.01},
            {"f p r b", 36, 20.16},
            {"f p r c", 36, 0},
            {"f p r t", 36, -20.16},
            {"f p l b", -36, 20.16},
            {"f p l c", -36, 0},
            {"f p l t", -36, -20.16},
            {"f t 0", 0, -39},
        };
        static const char* const top[] = {"f t r 10", "f t r 20", "f t r 30", "f t r 40",
                                          "f t r 50", "f t l 10", "f t l 20", "f t l 30",
                                          "f t l 40", "f t l 50"};
        static const char* const bottom[] = {"f b r 10", "f b r 20", "f b r 30", "f b r 40",
                                             "f b r 50", "f b l 10", "f b l 20", "f b l 30",
                                             "f b l 40", "f b l 50"};
        for (int i = 0; i < 10; ++i) {
            const double x = (i < 5 ? 1 : -1) * 10.0 * (i % 5 + 1);
            t.push_back({top[i], x, -39});
        }
        t.push_back({"f b 0", 0, 39});
        for (int i = 0; i < 10; ++i) {
            const double x = (i < 5 ? 1 : -1) * 10.0 * (i % 5 + 1);
            t.push_back({bottom[i], x, 39});
        }
        static const char* const right[] = {"f r 0",    "f r t 10", "f r t 20", "f r t 30",
                                            "f r b 10", "f r b 20", "f r b 30"};
        static const char* const left[] = {"f l 0",    "f l t 10", "f l t 20", "f l t 30",
                                           "f l b 10", "f l b 20", "f l b 30"};
        static const double goal_line_y[] = {0, -10, -20, -30, 10, 20, 30};
        for (int i = 0; i < 7; ++i) {
            t.push_back({right[i], 57.5, goal_line_y[i]});
        }
        for (int i = 0; i < 7; ++i) {
            t.push_back({left[i], -57.5, goal_line_y[i]});
        }
        return t;
    }();
    return table;
}

// The observer's head in the absolute field.
struct Viewpoint {
    double x;
    double y;
    double vx;
    double vy;
    double face;  // radians
    double half_view_angle;
    bool high_quality;
    bool noise_free;
};

// One object as the server measures it from the viewpoint.
struct Sighting {
    double rx;
    double ry;
    double distance;
    double direction;  // radians relative to the face, in [-pi, pi]
};

// The server keeps half a turn as it is: an object straight behind is at 180 degrees.
inline double server_normalize(double radian) {
    while (radian > Math_Extention::PI) {
        radian -= 2 * Math_Extention::PI;
    }
    while (radian < -Math_Extention::PI) {
        radian += 2 * Math_Extention::PI;
    }
    return radian;
}

inline Sighting sight(const Viewpoint& from, double x, double y) {
    Sighting s;
    s.rx = x - from.x;
    s.ry = y - from.y;
    s.distance = std::sqrt(s.rx * s.rx + s.ry * s.ry);
    s.direction = server_normalize(std::atan2(s.ry, s.rx) - from.face);
    return s;
}

inline double quantized_distance(double distance, double step) {
    return quantize(std::exp(quantize(std::log(distance + 1e-10), step)), 0.1);
}

// Distances and other real values: six significant digits as the server writes them, or ten
// when the values are left noise-free.
inline void append_real(std::string& out, double value, bool noise_free) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, noise_free ? " %.10g" : " %g", value);
    out += buffer;
}

// Directions in degrees: whole numbers, so never "-0".
inline void append_degrees(std::string& out, double radian, bool noise_free) {
    const double degrees = radian * radian_to_degree;
    if (noise_free) {
        append_real(out, degrees, true);
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %d", static_cast<int>(std::rint(degrees)));
    out += buffer;
}

inline void append_distance_and_direction(std::string& out, const Viewpoint& from,
                                          const Sighting& s, double step) {
    if (from.high_quality) {
        append_real(out, from.noise_free ? s.distance : quantized_distance(s.distance, step),
                    from.noise_free);
    }
    append_degrees(out, s.direction, from.noise_free);
}

inline void append_changes(std::string& out, const Viewpoint& from, const Sighting& s, double vx,
                           double vy, double step) {
    const double rvx = vx - from.vx;
    const double rvy = vy - from.vy;
    double distance_change = 0.0;
    double direction_change = 0.0;
    if (s.distance != 0.0) {
        const double ux = s.rx / s.distance;
        const double uy = s.ry / s.distance;
        distance_change = rvx * ux + rvy * uy;
        direction_change = (rvy * ux - rvx * uy) / s.distance * radian_to_degree;
        if (!from.noise_free) {
            distance_change =
                quantized_distance(s.distance, step) * quantize(distance_change / s.distance, 0.02);
            direction_change = quantize(direction_change, 0.1);
        }
    }
    append_real(out, distance_change, from.noise_free);
    append_real(out, direction_change, from.noise_free);
}

// Opens "((name) distance direction" of an object in view and answers true, so that the caller
// can add more and close it; writes the whole unnamed item of one out of view but close.
inline bool open_item(std::string& out, const Viewpoint& from, const Sighting& s,
                      const std::string& name, const char* unnamed, double step) {
    if (std::fabs(s.direction) < from.half_view_angle) {
        out += " ((" + name + ")";
        append_distance_and_direction(out, from, s, step);
        return true;
    }
    if (s.distance <= visible_distance) {
        out += std::string(" ((") + unnamed + ")";
        append_distance_and_direction(out, from, s, step);
        out += ")";
    }
    return false;
}

inline void append_landmark(std::string& out, const Viewpoint& from, const Landmark& landmark) {
    const Sighting s = sight(from, landmark.x, landmark.y);
    const char* unnamed = landmark.name[0] == 'g' ? "G" : "F";
    if (!open_item(out, from, s, landmark.name, unnamed, landmark_step)) {
        return;
    }
    if (from.high_quality && s.distance <= detail_distance) {
        append_changes(out, from, s, 0.0, 0.0, landmark_step);
    }
    out += ")";
}

inline void append_ball(std::string& out, const Viewpoint& from, double x, double y, double vx,
                        double vy) {
    const Sighting s = sight(from, x, y);
    if (!open_item(out, from, s, "b", "B", moving_step)) {
        return;
    }
    if (from.high_quality && s.distance <= detail_distance) {
        append_changes(out, from, s, vx, vy, moving_step);
    }
    out += ")";
}

struct Absolute_Player {
    std::string team;
    int number;
    bool goalie;
    double x;
    double y;
    double vx;
    double vy;
    double body;  // radians
    double neck;  // radians, relative to the body
};

inline void append_player(std::string& out, const Viewpoint& from, const Absolute_Player& p) {
    const Sighting s = sight(from, p.x, p.y);
    const bool details = s.distance <= detail_distance;
    std::string name = "p";
    if (s.distance <= team_distance) {
        name += " \"" + p.team + "\"";
        if (details) {
            name += " " + std::to_string(p.number);
            if (p.goalie) {
                name += " goalie";
            }
        }
    }
    if (!open_item(out, from, s, name, "P", moving_step)) {
        return;
    }
    if (from.high_quality && details) {
        append_changes(out, from, s, p.vx, p.vy, moving_step);
        append_degrees(out, server_normalize(p.body - from.face), from.noise_free);
        append_degrees(out, server_normalize(p.body + p.neck - from.face), from.noise_free);
    }
    out += ")";
}

// The field lines that the face direction crosses, with the distance along it.
inline void append_lines(std::string& out, const Viewpoint& from) {
    struct Line {
        const char* name;
        bool vertical;
        double at;  // x of a goal line, y of a touch line
    };
    static const Line lines[] = {
        {"l l", true, -52.5}, {"l r", true, 52.5}, {"l t", false, -34}, {"l b", false, 34}};
    const double fx = std::cos(from.face);
    const double fy = std::sin(from.face);
    for (const Line& line : lines) {
        const double toward = line.vertical ? fx : fy;
        if (toward == 0.0) {
            continue;
        }
        const double along = ((line.vertical ? line.at - from.x : line.at - from.y)) / toward;
        const double across = line.vertical ? from.y + along * fy : from.x + along * fx;
        if (along < 0.0 || std::fabs(across) > (line.vertical ? 34.0 : 52.5)) {
            continue;
        }
        // The line's own direction relative to the face, folded into (-90, 90] degrees.
        double direction =
            server_normalize((line.vertical ? Math_Extention::PI / 2 : 0.0) - from.face);
        if (direction > Math_Extention::PI / 2) {
            direction -= Math_Extention::PI;
        } else if (direction <= -Math_Extention::PI / 2) {
            direction += Math_Extention::PI;
        }
        out += std::string(" ((") + line.name + ")";
        if (from.high_quality) {
            append_real(out, from.noise_free ? along : quantized_distance(along, landmark_step),
                        from.noise_free);
        }
        append_degrees(out, direction, from.noise_free);
        out += ")";
    }
}

}  // namespace see_generator_detail

// The see datagram that the server sends the observer of world, with its trailing NUL.
// noise_free leaves distances, directions and changes unrounded (ten significant digits).
inline std::string generate_see_message(const See_World& world, bool noise_free = false) {
    using namespace see_generator_detail;
    // The right side's world is the server's turned half round.
    const double sign = world.side == 2 ? -1.0 : 1.0;
    const double turn = world.side == 2 ? Math_Extention::PI : 0.0;
    const auto absolute_angle = [turn](const Angle& own) {
        return server_normalize(own.radian() + turn);
    };

    Viewpoint from;
    from.x = sign * world.position.x();
    from.y = sign * world.position.y();
    from.vx = sign * world.velocity.x();
    from.vy = sign * world.velocity.y();
    from.face = server_normalize(absolute_angle(world.body_angle) + world.neck_angle.radian());
    from.half_view_angle = view_width_angle(world.view_width).radian() * 0.5;
    from.high_quality = world.view_quality != View_Quality::Low;
    from.noise_free = noise_free;

    std::string out = "(see " + std::to_string(world.time);
    for (const Landmark& landmark : landmarks()) {
        append_landmark(out, from, landmark);
    }
    if (world.ball_on_field) {
        append_ball(out, from, sign * world.ball_position.x(), sign * world.ball_position.y(),
                    sign * world.ball_velocity.x(), sign * world.ball_velocity.y());
    }
    for (const See_World_Player& player : world.players) {
        const Absolute_Player p = {player.team.empty() ? world.team : player.team,
                                   player.number,
                                   player.goalie,
                                   sign * player.position.x(),
                                   sign * player.position.y(),
                                   sign * player.velocity.x(),
                                   sign * player.velocity.y(),
                                   absolute_angle(player.body_angle),
                                   player.neck_angle.radian()};
        append_player(out, from, p);
    }
    append_lines(out, from);
    out += ")";
    out.push_back('\0');
    return out;
}
