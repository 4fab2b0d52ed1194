/*
 * Turns commands and handshake requests into the text lines the server reads. A small Text builder
 * pours each piece into a compat_stringstream with 15 significant digits and writes Angle values
 * in degrees; the public makers chain pieces through it and return the finished string.
 * make_command_message dispatches a Soccer_Command to the maker of its kind. Inputs that cannot be
 * written (a view value with no word, an over-long team name, a bad uniform number, an unknown
 * side) give an empty string, and some of them first write an error line.
 */
#include "soccer_basic_lib/command_message.h"

#include "error_line/error_line.h"
#include "soccer_basic_lib/compat_stringstream.h"
#include "soccer_basic_lib/max_message_length.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

// Collects the pieces of one text; numbers go out as the server reads them.
class Text {
public:
    // Default precision is 6 significant digits. With 15, a dash power of 100.123456789 goes out
    // whole instead of as 100.123, while 0.1 still prints as 0.1.
    Text() { stream.precision(15); }

    template <typename T>
    Text& operator<<(const T& value) {
        stream << value;
        return *this;
    }

    // An exact Angle picks this overload over the template, so every direction goes out in
    // degrees: a quarter-turn angle prints as 90.
    Text& operator<<(const Angle& angle) {
        const double degrees = angle.degree();
        stream << degrees;
        return *this;
    }

    // The buffer hands back what was written and not yet read. Nothing reads a Text, so this is
    // the whole text.
    std::string str() { return stream.str(); }

private:
    compat_stringstream stream;
};

const char* view_width_word(View_Width width) {
    switch (width) {
        case View_Width::Unknown:
            return "unknown";
        case View_Width::Narrow:
            return "narrow";
        case View_Width::Normal:
            return "normal";
        case View_Width::Wide:
            return "wide";
    }
    // Reached only by a value outside the named enumerators, such as a cast integer, and gives an
    // empty word.
    return "";
}

const char* view_quality_word(View_Quality quality) {
    switch (quality) {
        case View_Quality::Unknown:
            return "unknown";
        case View_Quality::High:
            return "high";
        case View_Quality::Low:
            return "low";
    }
    return "";
}

// Rounds half away from zero; a zero never keeps its sign.
double whole(double value) { return std::round(value) + 0.0; }

bool team_name_fits(const std::string& team_name) {
    // The name alone is measured against MAX_MESSAGE_LENGTH. The error line is written here, so
    // callers only have to return an empty text.
    if (team_name.size() > static_cast<std::string::size_type>(MAX_MESSAGE_LENGTH)) {
        write_error_line("team name too long: \"" + team_name + "\"");
        return false;
    }
    return true;
}

}  // namespace

// Each case forwards just the fields its kind uses: a turn passes only direction, and a kick
// passes power in first_value plus direction. Kinds with a fixed text return it directly.
std::string make_command_message(const Soccer_Command& command) {
    switch (command.command) {
        case Move_Command:
            return make_move_message(command.first_value, command.second_value);
        case Dash_Command:
            return make_dash_message(command.first_value);
        case Kick_Command:
            return make_kick_message(command.first_value, command.direction);
        case Turn_Command:
            return make_turn_message(command.direction);
        case Tackle_Command:
            return make_tackle_message(command.first_value);
        case Catch_Ball_Command:
            return make_catch_message(command.direction);
        case Turn_Neck_Command:
            return make_turn_neck_message(command.direction);
        case Change_View_Command:
            return make_change_view_message(command.view_width, command.view_quality);
        case Sense_Body_Command:
            return make_sense_body_message();
        case Say_Command:
            return make_say_message(command.message);
        case Wait_Command:
            return "(wait)";
        case No_Command:
            return "(no_command)";
        case Change_Player_Type_Command:
            return make_change_player_type_message(command.player_number, command.player_type);
        case Point_To_Command:
            return make_point_to_message(command.on, command.first_value, command.direction);
        case Attention_To_Command:
            return make_attention_to_message(command.on, command.team, command.player_number);
        case Bye_Command:
            return make_bye_message();
        case Illegal_Command:
            return "(illegal)";
    }
    // Only a command value outside the enumerators reaches this.
    return "";
}

std::string make_move_message(double x, double y) {
    return (Text() << "(move " << x << " " << y << ")\n").str();
}

std::string make_dash_message(double power) { return (Text() << "(dash " << power << ")\n").str(); }

std::string make_kick_message(double power, const Angle& direction) {
    return (Text() << "(kick " << power << " " << direction << ")\n").str();
}

std::string make_turn_message(const Angle& moment) {
    return (Text() << "(turn " << moment << ")\n").str();
}

std::string make_tackle_message(double power) {
    return (Text() << "(tackle " << power << ")\n").str();
}

std::string make_catch_message(const Angle& direction) {
    return (Text() << "(catch " << direction << ")\n").str();
}

std::string make_change_player_type_message(int player_number, int player_type) {
    return (Text() << "(change_player_type " << player_number << " " << player_type << ")\n").str();
}

std::string make_say_message(const std::string& message) {
    return (Text() << "(say " << message << ")\n").str();
}

std::string make_change_view_message(View_Width width, View_Quality quality) {
    return (Text() << "(change_view " << view_width_word(width) << " " << view_quality_word(quality)
                   << ")\n")
        .str();
}

std::string make_sense_body_message() { return "(sense_body)"; }

std::string make_turn_neck_message(const Angle& direction) {
    return (Text() << "(turn_neck " << direction << ")\n").str();
}

std::string make_point_to_message(bool on, double distance, const Angle& direction) {
    // Switching pointing off ignores distance and direction.
    if (!on) {
        return "(pointto off)\n";
    }
    return (Text() << "(pointto " << distance << " " << direction << ")\n").str();
}

std::string make_attention_to_message(bool on, S_Side team, int player_number) {
    if (!on) {
        return "(attentionto off)\n";
    }
    const char* team_word = nullptr;
    switch (team) {
        case S_Side::Our_Team:
            team_word = "our";
            break;
        case S_Side::Opponent_Team:
            team_word = "opp";
            break;
        // Any side but ours or theirs, such as S_Side::Unknown, has no word and gives the empty
        // text.
        default:
            return "";
    }
    // Example: on, opponent and 7 give "(attentionto opp 7)\n".
    return (Text() << "(attentionto " << team_word << " " << player_number << ")\n").str();
}

std::string make_init_message(const std::string& team_name, bool goalie, int version_major,
                              int version_minor) {
    if (!team_name_fits(team_name)) {
        return "";
    }
    Text text;
    text << "(init " << team_name;
    // Major 15 and minor 0 add " (version 15.00)". The minor is zero-padded to two digits, so 9
    // and 1 give "9.01". The 64-byte buffer holds two ints with room to spare, and snprintf
    // truncates rather than writing past it.
    if (version_major >= 0) {
        char version[64];
        std::snprintf(version, sizeof version, " (version %d.%02d)", version_major, version_minor);
        text << version;
    }
    if (goalie) {
        text << " (goalie)";
    }
    text << ")\n";
    return text.str();
}

std::string make_reconnect_message(const std::string& team_name, int uniform_number) {
    // The uniform number is checked before the name, so a bad number is reported even when the
    // name is also too long.
    if (uniform_number < 1 || uniform_number > 11) {
        write_error_line("bad player number: " + std::to_string(uniform_number));
        return "";
    }
    if (!team_name_fits(team_name)) {
        return "";
    }
    return (Text() << "(reconnect " << team_name << " " << uniform_number << ")\n").str();
}

std::string make_compression_message(int level) {
    return (Text() << "(compression " << level << ")\n").str();
}

std::string make_bye_message() { return "(bye)\n"; }

std::string make_look_message() { return "(look)"; }

std::string make_check_ball_message() { return "(check_ball)"; }

std::string make_err_message(bool on) { return on ? "(err on)\n" : "(err off)\n"; }

std::string make_dispinit_message(int version) {
    // Version 2 and up names itself, so 4 gives "(dispinit version 4)"; 1, 0 or a negative gives
    // the bare request.
    if (version >= 2) {
        return (Text() << "(dispinit version " << version << ")").str();
    }
    return "(dispinit)";
}

std::string make_dispbye_message() { return "(dispbye)"; }

std::string make_dispstart_message() { return "(dispstart)"; }

std::string make_dispdiscard_message(int side, int player_number) {
    int code = 0;
    // Left maps to 1 and right to -1. Any other side, including 0, writes nothing.
    if (side == 1) {
        code = 1;
    } else if (side == 2) {
        code = -1;
    } else {
        return "";
    }
    return (Text() << "(dispdiscard " << code << " " << player_number << ")").str();
}

// Example: (10.03, -0.03125) on side 2 gives 160.48 and -0.5, which whole rounds to 160 and -1, so
// the text is "(dispfoul 160 -1 -1)". A y of -0.01 rounds to -0, and the + 0.0 in whole makes it
// 0, so "-0" is never printed.
std::string make_dispfoul_message(double x, double y, int side) {
    int code = 0;
    if (side == 0) {
        code = 0;
    } else if (side == 1) {
        code = 1;
    } else if (side == 2) {
        code = -1;
    } else {
        return "";
    }
    // The monitor protocol counts sixteenths of a metre.
    return (Text() << "(dispfoul " << whole(x * 16.0) << " " << whole(y * 16.0) << " " << code
                   << ")")
        .str();
}
