/*
 * Turns the ball estimate into a say text and back again. write_ball_report fills a Report from
 * the published snapshot, moves it one cycle on when we kicked, and passes it to compact_text or
 * plain_text depending on the protocol version. read_ball_report uses read_compact or read_plain,
 * chosen by the caller's flag, and copies a parsed Report into Heard_Ball. Report is the shared
 * in-between form, so both directions keep the same field order. The compact form clamps levels to
 * -4..3 and rounds values to 1/32 m steps, so a round trip loses precision that the plain form
 * keeps.
 */
#include "field_recog/ball_report.h"

#include "debug_stream/debug_stream.h"
#include "soccer_basic_lib/max_message_length.h"
#include "soccer_basic_lib/say_message_translator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Accuracy levels fit into three bits each.
constexpr int min_sent_level = -4;
constexpr int max_sent_level = 3;
// Eight levels per value, so packing works in base 8 and the two levels together span 0..63, which
// is one say character.
constexpr unsigned int sent_levels = max_sent_level - min_sent_level + 1;
// A coordinate goes out in 1/32 m, as 12 bits around 0.
constexpr double units_per_metre = 32.0;
// Shifts truncated units in -2048..2047 up to 0..4095, which two base-64 digits hold; a value
// beyond about ±64 m (2047/32 ≈ 63.97) is clamped.
constexpr int number_offset = 2048;
constexpr unsigned int digit_base = 64;
// That is '_', one level character and four values of two digits each.
constexpr std::size_t compact_length = 10;
// Levels below this make a report not worth sending.
constexpr int min_reported_level = -40;

// The values one report carries in either direction; levels are not clamped in it, only when they
// are packed.
struct Report {
    int coordinate_accuracy;
    D2_Vector coordinate;
    int velocity_accuracy;
    D2_Vector velocity;
};

// Both levels in one character: the coordinate's in the high three bits.
unsigned int packed_levels(int coordinate_level, int velocity_level) {
    // Example: coordinate level 0 and velocity level -1 give 4*8 + 3 = 35.
    return static_cast<unsigned int>(coordinate_level - min_sent_level) * sent_levels +
           static_cast<unsigned int>(velocity_level - min_sent_level);
}

// Undoes packed_levels for 0..63: 35 gives 35/8 - 4 = 0.
int unpacked_coordinate_level(unsigned int packed) {
    return static_cast<int>(packed / sent_levels) + min_sent_level;
}

// 35 gives 35%8 - 4 = -1.
int unpacked_velocity_level(unsigned int packed) {
    return static_cast<int>(packed % sent_levels) + min_sent_level;
}

unsigned int encoded_number(double value) {
    // Truncation goes toward zero, so -0.03 m gives 0 units, not -1.
    double units = std::trunc(value * units_per_metre);
    // NaN falls to the lower end as well.
    if (!(units >= -number_offset)) {
        units = -number_offset;
    }
    // The upper end is clamped too, so the sum below never exceeds 4095.
    if (units > number_offset - 1) {
        units = number_offset - 1;
    }
    // Example: 10.5 m gives 336 units, then 2384, which is sent as digits 37 and 16.
    return static_cast<unsigned int>(static_cast<int>(units) + number_offset);
}

double decoded_number(unsigned int first, unsigned int second) {
    // Undoes encoded_number: 64*37 + 16 - 2048 = 336 units, which is 10.5 m.
    return (static_cast<int>(digit_base * first + second) - number_offset) / units_per_metre;
}

std::string compact_text(const Report& report) {
    const Say_Message_Translator& translator = Say_Message_Translator::instance();
    // Levels outside -4..3 are clamped, so a stale -30 goes out as -4 and the receiver cannot tell
    // the two apart.
    const int ca = std::clamp(report.coordinate_accuracy, min_sent_level, max_sent_level);
    const int va = std::clamp(report.velocity_accuracy, min_sent_level, max_sent_level);
    std::string text = "_";
    // marshal_char maps 0..63 onto say characters; read_compact decodes them with unmarshal_char
    // of the same translator.
    text += static_cast<char>(translator.marshal_char(packed_levels(ca, va)));
    for (const double value :
         {report.coordinate.x(), report.coordinate.y(), report.velocity.x(), report.velocity.y()}) {
        const unsigned int n = encoded_number(value);
        // High digit first, matching the pairs read_compact reads.
        text += static_cast<char>(translator.marshal_char(n / digit_base));
        text += static_cast<char>(translator.marshal_char(n % digit_base));
    }
    return text;
}

std::string plain_text(const Report& report, const std::string& team_name, int number) {
    std::ostringstream text;
    // Field order is team, number, coordinate level, x, y, velocity level, vx, vy; read_plain
    // expects exactly this order.
    text << "_" << team_name << " " << number << " " << report.coordinate_accuracy << " "
         << report.coordinate.x() << " " << report.coordinate.y() << " " << report.velocity_accuracy
         << " " << report.velocity.x() << " " << report.velocity.y();
    // The text was composed in a buffer of the longest message.
    return text.str().substr(0, MAX_MESSAGE_LENGTH - 1);
}

void trace_report(const char* mark, const Report& report) {
    // Nothing is formatted unless the debug stream is enabled.
    if (!debug_stream) {
        return;
    }
    debug_stream << mark << " ball_coordinate_accuracy = " << report.coordinate_accuracy << "\n"
                 << mark << " ball_coordinate_x        = " << report.coordinate.x() << "\n"
                 << mark << " ball_coordinate_y        = " << report.coordinate.y() << "\n"
                 << mark << " ball_velocity_accuracy   = " << report.velocity_accuracy << "\n"
                 << mark << " ball_velocity_x          = " << report.velocity.x() << "\n"
                 << mark << " ball_velocity_y          = " << report.velocity.y() << std::endl;
}

bool read_compact(const std::string& text, Report& report) {
    // Characters after the tenth are ignored.
    if (text.size() < compact_length || text[0] != '_') {
        return false;
    }
    const Say_Message_Translator& translator = Say_Message_Translator::instance();
    unsigned int values[compact_length - 1];
    for (std::size_t i = 1; i < compact_length; ++i) {
        values[i - 1] = translator.unmarshal_char(static_cast<unsigned char>(text[i]));
        // A character the translator does not map rejects the whole text; every check comes before
        // report is written, so a rejected text leaves it untouched.
        if (values[i - 1] >= N_SAY_MESSAGE_CHARS) {
            return false;
        }
    }
    // Both levels come from the single first character.
    report.coordinate_accuracy = unpacked_coordinate_level(values[0]);
    report.velocity_accuracy = unpacked_velocity_level(values[0]);
    report.coordinate = D2_Vector(D2_Vector::XY, decoded_number(values[1], values[2]),
                                  decoded_number(values[3], values[4]));
    report.velocity = D2_Vector(D2_Vector::XY, decoded_number(values[5], values[6]),
                                decoded_number(values[7], values[8]));
    return true;
}

bool read_plain(const std::string& text, const std::string& team_name, Report& report) {
    if (text.empty() || text[0] != '_') {
        return false;
    }
    // Skips the leading '_' before parsing.
    std::istringstream in(text.substr(1));
    std::string sender_team;
    long number = 0;
    // The sender must be from our team and have a uniform number of 1..11, so a plain report from
    // another team is dropped here.
    if (!(in >> sender_team >> number) || sender_team.size() > 32 || sender_team != team_name ||
        number < 1 || number > 11) {
        return false;
    }
    long coordinate_accuracy = 0;
    long velocity_accuracy = 0;
    double x = 0, y = 0, vx = 0, vy = 0;
    // Levels are read into long and checked afterwards, so values outside int are rejected instead
    // of overflowing.
    if (!(in >> coordinate_accuracy >> x >> y >> velocity_accuracy >> vx >> vy)) {
        return false;
    }
    // Levels beyond int and values that are not finite are no report of ours.
    constexpr long max_level = std::numeric_limits<int>::max();
    // Levels must lie between NEVER_ESTIMATED and int's maximum, and all four values must be
    // finite.
    if (coordinate_accuracy < NEVER_ESTIMATED || coordinate_accuracy > max_level ||
        velocity_accuracy < NEVER_ESTIMATED || velocity_accuracy > max_level || !std::isfinite(x) ||
        !std::isfinite(y) || !std::isfinite(vx) || !std::isfinite(vy)) {
        return false;
    }
    report.coordinate_accuracy = static_cast<int>(coordinate_accuracy);
    report.velocity_accuracy = static_cast<int>(velocity_accuracy);
    report.coordinate = D2_Vector(D2_Vector::XY, x, y);
    report.velocity = D2_Vector(D2_Vector::XY, vx, vy);
    return true;
}

}  // namespace

bool write_ball_report(std::string* out,
                       const Field_Recog_Abstract::Field_Recog_Snapshot& published,
                       const SServer_Param& param, const Soccer_Composite_Command& command) {
    const Ball_Info& ball = published.ball;
    // If either level is below min_reported_level (-40), nothing is sent and out stays as it was.
    if (out == nullptr || ball.coordinate_accuracy_level < min_reported_level ||
        ball.velocity_accuracy_level < min_reported_level) {
        return false;
    }
    Report report{ball.coordinate_accuracy_level, ball.coordinate.vector,
                  ball.velocity_accuracy_level, ball.velocity.vector};
    const Self_Info& self = published.self;
    const double distance = self.coordinate.vector.distance(ball.coordinate.vector);
    const Soccer_Command& body = command.base_command();
    // Only a ball seen this cycle (both levels 0) and within kickable area is moved on by the
    // kick.
    if (body.command == Kick_Command && ball.coordinate_accuracy_level == 0 &&
        ball.velocity_accuracy_level == 0 && distance <= param.kickable_area()) {
        const Angle ball_direction = (ball.coordinate.vector - self.coordinate.vector).theta();
        const Angle relative =
            Radian(normalize_angle((ball_direction - self.body_angle.value).radian(), true));
        // Same acceleration formula as the ball estimation: kick power, ball distance and the
        // ball's direction relative to the body.
        const double accel = param.kick_accel(body.kick_power(), distance, relative);
        const D2_Vector kicked =
            ball.velocity.vector +
            D2_Vector(D2_Vector::Pole, accel, body.kick_direction() + self.body_angle.value);
        // The report describes the next cycle: the coordinate moved by the kicked velocity, the
        // velocity after one decay, and both levels raised from 0 to 1.
        report.coordinate = ball.coordinate.vector + kicked;
        report.velocity = kicked * param.ball_decay();
        report.coordinate_accuracy += 1;
        report.velocity_accuracy += 1;
    }
    trace_report("!!!", report);
    // Protocol version above 7 selects the compact form; the receive side chooses the same way
    // from its own published version.
    if (published.game_state.version > 7) {
        *out = compact_text(report);
        if (debug_stream) {
            debug_stream << "encoded [" << *out << "]" << std::endl;
        }
    } else {
        *out = plain_text(report, published.game_state.team_name,
                          published.game_state.self_player_number);
    }
    return true;
}

bool read_ball_report(Heard_Ball& heard, const Hear_Info& message, long time,
                      const std::string& team_name, bool compact) {
    const std::string& text = message.message;
    // The compact form names no team: only the sender tells an opponent's report apart.
    if (text.empty() || message.sender == Hear_Sender::Opponent_Player ||
        message.sender == Hear_Sender::Opponent_Coach) {
        return false;
    }
    if (debug_stream) {
        debug_stream << "decode [" << text << "]" << std::endl;
    }
    // Value-initialised; each reader fills every field on success.
    Report report{};
    // The caller's compact flag, not the text, decides which parser runs.
    if (!(compact ? read_compact(text, report) : read_plain(text, team_name, report))) {
        return false;
    }
    trace_report("&&&", report);
    heard.valid = true;
    // The time comes from the caller, since neither form carries one.
    heard.message_time = time;
    heard.coordinate_accuracy = report.coordinate_accuracy;
    heard.coordinate = report.coordinate;
    heard.velocity_accuracy = report.velocity_accuracy;
    heard.velocity = report.velocity;
    return true;
}
