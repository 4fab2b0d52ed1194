/*
 * Pins the exact text the command and handshake builders produce, so any change in spacing, number
 * format or trailing newline shows up here. Each test walks a table of built values against
 * expected strings under SCOPED_TRACE, so a failure names its case. Commands go to text through
 * make_command_message, while the init, reconnect, display and other handshake builders return
 * their text directly. Refusals are checked by capturing std::cerr with Write_Capture, which
 * records each separate write.
 */
#include "soccer_basic_lib/command_message.h"

#include "write_capture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

TEST(Make_Command_Message, ExactTextOfEveryKind) {
    struct Case {
        Soccer_Command command;
        std::string text;
    };
    // A width outside the enum is forced in after construction; its case expects an empty word
    // between the two spaces, while the quality still prints.
    Soccer_Command bad_width = Soccer_Command::change_view(View_Width::Narrow, View_Quality::High);
    bad_width.view_width = static_cast<View_Width>(7);
    // A kind outside Command_Type, whose case expects empty text back.
    Soccer_Command unknown_kind;
    unknown_kind.command = static_cast<Command_Type>(17);

    // Angles given as Radian come out in degrees, so one radian reads 57.2957795130823, and
    // doubles print with up to 15 significant digits, as the dash of 12.345678901234567 shows. The
    // table also fixes which kinds end in a newline and which, like sense_body, wait and illegal,
    // do not.
    const Case cases[] = {
        {Soccer_Command::move(-10, 5.5), "(move -10 5.5)\n"},
        {Soccer_Command::dash(100), "(dash 100)\n"},
        {Soccer_Command::dash(12.345678901234567), "(dash 12.3456789012346)\n"},
        {Soccer_Command::dash(0.1), "(dash 0.1)\n"},
        {Soccer_Command::dash(1e-20), "(dash 1e-20)\n"},
        {Soccer_Command::kick(50, Radian(-Math_Extention::PI / 4)), "(kick 50 -45)\n"},
        {Soccer_Command::turn(Radian(Math_Extention::PI / 2)), "(turn 90)\n"},
        {Soccer_Command::turn(Radian(1.0)), "(turn 57.2957795130823)\n"},
        {Soccer_Command::tackle(-30), "(tackle -30)\n"},
        {Soccer_Command::catch_ball(Degree(12.5)), "(catch 12.5)\n"},
        {Soccer_Command::turn_neck(Degree(-90)), "(turn_neck -90)\n"},
        {Soccer_Command::change_view(View_Width::Narrow, View_Quality::High),
         "(change_view narrow high)\n"},
        {Soccer_Command::change_view(View_Width::Wide, View_Quality::Low),
         "(change_view wide low)\n"},
        {Soccer_Command::change_view(View_Width::Unknown, View_Quality::Unknown),
         "(change_view unknown unknown)\n"},
        {bad_width, "(change_view  high)\n"},
        {Soccer_Command::sense_body(), "(sense_body)"},
        {Soccer_Command::say("_abc (x)"), "(say _abc (x))\n"},
        {Soccer_Command::wait(), "(wait)"},
        {Soccer_Command(), "(no_command)"},
        {Soccer_Command::change_player_type(4, 17), "(change_player_type 4 17)\n"},
        {Soccer_Command::point_to(true, 20.25, Degree(-30)), "(pointto 20.25 -30)\n"},
        {Soccer_Command::point_to(false), "(pointto off)\n"},
        {Soccer_Command::attention_to(true, S_Side::Opponent_Team, 9), "(attentionto opp 9)\n"},
        {Soccer_Command::attention_to(true, S_Side::Our_Team, 2), "(attentionto our 2)\n"},
        {Soccer_Command::attention_to(true, S_Side::Unknown, 2), ""},
        {Soccer_Command::attention_to(false), "(attentionto off)\n"},
        {Soccer_Command::bye(), "(bye)\n"},
        {Soccer_Command::illegal(), "(illegal)"},
        {unknown_kind, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(make_command_message(c.command), c.text);
    }
}

TEST(Make_Handshake_Message, ExactTexts) {
    struct Case {
        std::string made;
        std::string text;
    };
    // The init version pads the minor number to two digits, so 8 and 5 give 8.05, and a negative
    // major leaves the version out. For dispfoul, 1.5 and -2.5/16 give 24 and -3, so coordinates
    // are scaled by 16 and rounded with halves away from zero; side 2 prints as -1, and sides 0 or
    // 3 give empty text.
    const Case cases[] = {
        {make_init_message("T", true, 8, 5), "(init T (version 8.05) (goalie))\n"},
        {make_init_message("TeamA", false, 8, 50), "(init TeamA (version 8.50))\n"},
        {make_init_message("TeamA", false, -1, 5), "(init TeamA)\n"},
        {make_init_message(std::string(4096, 'n'), false, -1, 0),
         "(init " + std::string(4096, 'n') + ")\n"},
        {make_reconnect_message("TeamA", 3), "(reconnect TeamA 3)\n"},
        {make_reconnect_message("TeamA", 11), "(reconnect TeamA 11)\n"},
        {make_compression_message(9), "(compression 9)\n"},
        {make_bye_message(), "(bye)\n"},
        {make_look_message(), "(look)"},
        {make_check_ball_message(), "(check_ball)"},
        {make_err_message(true), "(err on)\n"},
        {make_err_message(false), "(err off)\n"},
        {make_dispinit_message(2), "(dispinit version 2)"},
        {make_dispinit_message(1), "(dispinit)"},
        {make_dispbye_message(), "(dispbye)"},
        {make_dispstart_message(), "(dispstart)"},
        {make_dispdiscard_message(1, 7), "(dispdiscard 1 7)"},
        {make_dispdiscard_message(2, 7), "(dispdiscard -1 7)"},
        {make_dispdiscard_message(0, 7), ""},
        {make_dispfoul_message(1.5, -2.5 / 16, 2), "(dispfoul 24 -3 -1)"},
        {make_dispfoul_message(-0.01, 0, 0), "(dispfoul 0 0 0)"},
        {make_dispfoul_message(1, 1, 3), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.made, c.text);
    }
}

TEST(Make_Handshake_Message, RefusalsWriteOneLineInOneWriteAndGiveEmptyText) {
    // One character over the 4096 that the table above accepts, so both name checks refuse it.
    const std::string long_name(4097, 'n');
    struct Case {
        // A plain function pointer; each lambda below captures nothing, so it converts to one.
        std::string (*make)(const std::string&);
        std::string error;
    };
    const Case cases[] = {
        {[](const std::string& name) { return make_init_message(name, false, 8, 5); },
         "team name too long: \"" + long_name + "\"\n"},
        {[](const std::string& name) { return make_reconnect_message(name, 4); },
         "team name too long: \"" + long_name + "\"\n"},
        // The number is checked before the name.
        {[](const std::string& name) { return make_reconnect_message(name, 12); },
         "bad player number: 12\n"},
        {[](const std::string&) { return make_reconnect_message("TeamA", 0); },
         "bad player number: 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.substr(0, 30));
        Write_Capture capture(std::cerr);
        const std::string made = c.make(long_name);
        // The whole message must arrive as one write, not pieced together, and the builder must
        // return empty text.
        EXPECT_EQ(capture.writes(), std::vector<std::string>{c.error});
        EXPECT_EQ(made, "");
    }
}
