/*
 * Checks View_Mode_Synchronizer, which decides from the kind, cycle and arrival time of each
 * sense_body, see, fullstate and see_global datagram whether to ignore it, whether to change the
 * view mode and when a cycle's information is complete. SyntheticArrivals runs each Arrival_Run
 * through on_message and plays the client's part: it applies every requested change_view through
 * set_view_mode and calls end_cycle at the same time stamp as soon as the cycle is complete. The
 * other two tests check that a hear changes nothing and what end_cycle traces and resets.
 * Datagrams are built by message_of with empty contents, since only their kind and time reach the
 * synchroniser here, and mode_of turns the answered command back into a Mode for comparison.
 */
#include "agent_runtime/view_mode_synchronizer.h"

#include "debug_stream/debug_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The view modes a run can start in or expect to be asked for. None means no change_view command.
enum class Mode { None, Normal_High, Narrow_Low, Narrow_High };

// One datagram of a synthetic run: its kind and cycle, when it arrives (microseconds after the
// start of the run) and what the synchroniser answers. complete is asked after the client has
// sent the view command; the run then ends the cycle as the client does.
struct Arrival {
    // Only the four kinds that message_of builds may appear.
    SServer_Message_Type kind;
    // The message time. Before kick-off several cycles share time 0.
    int cycle;
    // Offset from run_start. Arrivals need not be in increasing order, as the delay-thresholds run
    // sends a 314999 after a 315000.
    long at_usec;
    // The expected value of the ignore flag that on_message sets.
    bool ignore;
    // The change_view the synchroniser is expected to ask for on this arrival.
    Mode command;
    // Whether the cycle is expected to be complete after this arrival and after any requested mode
    // has been applied.
    bool complete;
};

struct Arrival_Run {
    const char* name;
    // Passed to the constructor. In the true-view runs a fullstate of the same cycle stands in for
    // the see that would otherwise complete it.
    bool true_view;
    // Normal_High is the synchroniser's own starting mode, so only the narrow modes need
    // set_view_mode at the start.
    Mode start_mode;
    std::vector<Arrival> arrivals;
};

// The info objects are default-constructed, so only kind and time differ between messages. Any
// other kind fails the test and is returned with just its time.
SServer_Message message_of(SServer_Message_Type kind, int cycle) {
    SServer_Message message;
    switch (kind) {
        case Sense_Body_Message:
            message.set_sense_body(ref_count_ptr<const Body_Info>(new Body_Info()));
            break;
        case See_Message:
            message.set_see(ref_count_ptr<const Sight_Info>(new Sight_Info()));
            break;
        case Fullstate_Message:
            message.set_fullstate(ref_count_ptr<const Fullstate_Info>(new Fullstate_Info()));
            break;
        case See_Global_Message:
            message.set_see_global();
            break;
        default:
            ADD_FAILURE() << "no such arrival";
    }
    message.set_time(cycle);
    return message;
}

// Any command other than none must be a change_view. Normal width is expected only with high
// quality, while narrow is split by quality.
Mode mode_of(const Soccer_Command& command) {
    if (command.command == No_Command) {
        return Mode::None;
    }
    EXPECT_EQ(command.command, Change_View_Command);
    if (command.change_view_view_width() == View_Width::Normal) {
        EXPECT_EQ(command.change_view_view_quality(), View_Quality::High);
        return Mode::Normal_High;
    }
    EXPECT_EQ(command.change_view_view_width(), View_Width::Narrow);
    return command.change_view_view_quality() == View_Quality::Low ? Mode::Narrow_Low
                                                                   : Mode::Narrow_High;
}

// All arrival times are this stamp plus the offset in microseconds, so only the differences
// between them matter.
const Time_Stamp run_start(1000000, 0);

// The runs are fed in order, each from a fresh synchroniser. In the delay-thresholds run, a see
// 14999 µs after its sense_body in normal high asks for nothing and completes the cycle; one 20000
// µs after asks for narrow high; and in narrow high one 19999 µs after asks for narrow low and
// leaves the cycle open until the next sense_body. In the see-of-a-cycle-before-its-sense_body
// run, see 40 at 95000 µs precedes sense_body 40 at 100000 µs, which then completes cycle 40.
const Arrival_Run runs[] = {
    {"see 10 ms after sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 10000, false, Mode::None, true}}},
    {"see of a cycle before its sense_body",
     false,
     Mode::Narrow_High,
     {{Sense_Body_Message, 39, 0, false, Mode::None, false},
      {See_Message, 39, 30000, false, Mode::None, true},
      {See_Message, 40, 95000, false, Mode::None, false},
      {Sense_Body_Message, 40, 100000, false, Mode::None, true}}},
    {"see before the first sense_body keeps the mode",
     false,
     Mode::Normal_High,
     {{See_Message, 40, 0, false, Mode::None, false},
      {Sense_Body_Message, 40, 2000, false, Mode::None, true}}},
    {"delay thresholds",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 14999, false, Mode::None, true},
      {Sense_Body_Message, 41, 100000, false, Mode::None, false},
      {See_Message, 41, 120000, false, Mode::Narrow_High, true},
      {Sense_Body_Message, 42, 200000, false, Mode::None, false},
      {See_Message, 42, 219999, false, Mode::Narrow_Low, false},
      {Sense_Body_Message, 43, 300000, false, Mode::None, true},
      {See_Message, 43, 315000, true, Mode::None, false},
      {See_Message, 43, 314999, true, Mode::Normal_High, false},
      {See_Message, 43, 340000, false, Mode::Narrow_High, false},
      {Sense_Body_Message, 44, 400000, false, Mode::None, false},
      {See_Message, 44, 415000, false, Mode::Narrow_Low, false}}},
    {"see 17 ms after sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 17000, false, Mode::Narrow_Low, false}}},
    {"see 25 ms after sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 25000, false, Mode::Narrow_High, true}}},
    {"narrow low left by a late see after this cycle's see was recorded",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 17000, false, Mode::Narrow_Low, false},
      {See_Message, 40, 60000, true, Mode::Narrow_High, true}}},
    {"narrow low left by a late see before this cycle's see was recorded",
     false,
     Mode::Narrow_Low,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 60000, true, Mode::Narrow_High, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {See_Message, 41, 125000, false, Mode::None, false},
      {Sense_Body_Message, 42, 200000, false, Mode::None, false},
      {See_Message, 42, 225000, false, Mode::None, true}}},
    {"narrow low kept: each cycle ends at the next cycle's sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 17000, false, Mode::Narrow_Low, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {See_Message, 41, 117000, true, Mode::None, false},
      {Fullstate_Message, 41, 118000, false, Mode::None, false},
      {Sense_Body_Message, 42, 200000, false, Mode::None, true},
      {See_Message, 42, 218000, true, Mode::None, false},
      {Sense_Body_Message, 43, 300000, false, Mode::None, true},
      {See_Message, 43, 360000, true, Mode::Narrow_High, false},
      {Sense_Body_Message, 44, 400000, false, Mode::None, true},
      {See_Message, 44, 425000, false, Mode::None, false},
      {Fullstate_Message, 44, 426000, false, Mode::None, false},
      {Sense_Body_Message, 45, 500000, false, Mode::None, false},
      {See_Message, 45, 525000, false, Mode::None, false},
      {Fullstate_Message, 45, 526000, false, Mode::None, true}}},
    {"sees lost: each cycle ends at the next sense_body until a see comes again",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {Sense_Body_Message, 42, 200000, false, Mode::None, true},
      {See_Message, 42, 210000, false, Mode::None, false},
      {Sense_Body_Message, 43, 300000, false, Mode::None, false},
      {See_Message, 43, 310000, false, Mode::None, true}}},
    {"sees of another cycle: each cycle ends at the next sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 39, 5000, false, Mode::None, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {See_Message, 40, 105000, false, Mode::None, false},
      {Sense_Body_Message, 42, 200000, false, Mode::None, true}}},
    {"a see lost: the next sense_body ends the wait, its own see after it nothing more",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 40, 10000, false, Mode::None, true},
      {Sense_Body_Message, 41, 100000, false, Mode::None, false},
      {Sense_Body_Message, 42, 200000, false, Mode::None, true},
      {See_Message, 42, 210000, false, Mode::None, false},
      {Sense_Body_Message, 43, 300000, false, Mode::None, false},
      {See_Message, 43, 310000, false, Mode::None, true}}},
    {"a see late: neither it nor the next cycle's see ends that cycle again",
     false,
     Mode::Narrow_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {See_Message, 40, 120000, false, Mode::None, false},
      {See_Message, 41, 130000, false, Mode::None, false},
      {See_Message, 42, 195000, false, Mode::None, false},
      {Sense_Body_Message, 42, 200000, false, Mode::None, true},
      {Sense_Body_Message, 43, 300000, false, Mode::None, false},
      {See_Message, 43, 330000, false, Mode::None, true}}},
    {"true view, a fullstate lost: the next sense_body ends the wait, its own fullstate nothing "
     "more",
     true,
     Mode::Normal_High,
     {{Sense_Body_Message, 12, 0, false, Mode::None, false},
      {Sense_Body_Message, 13, 100000, false, Mode::None, true},
      {Fullstate_Message, 13, 101000, false, Mode::None, false},
      {Sense_Body_Message, 14, 200000, false, Mode::None, false},
      {Fullstate_Message, 14, 201000, false, Mode::None, true}}},
    {"a see lost, the next one before its sense_body: that cycle is complete as usual",
     false,
     Mode::Narrow_High,
     {{Sense_Body_Message, 40, 0, false, Mode::None, false},
      {See_Message, 41, 95000, false, Mode::None, false},
      {Sense_Body_Message, 41, 100000, false, Mode::None, true},
      {Sense_Body_Message, 42, 200000, false, Mode::None, false},
      {See_Message, 42, 230000, false, Mode::None, true}}},
    {"before kick-off a see lost: the next sense_body of the same time ends the cycle",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 0, 0, false, Mode::None, false},
      {Sense_Body_Message, 0, 100000, false, Mode::None, true},
      {Sense_Body_Message, 0, 200000, false, Mode::None, true},
      {See_Message, 0, 210000, false, Mode::None, false},
      {Sense_Body_Message, 0, 300000, false, Mode::None, false},
      {See_Message, 0, 310000, false, Mode::None, true}}},
    {"before kick-off in narrow low: each sense_body of the same time ends a cycle",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 0, 0, false, Mode::None, false},
      {See_Message, 0, 17000, false, Mode::Narrow_Low, false},
      {Sense_Body_Message, 0, 100000, false, Mode::None, true},
      {See_Message, 0, 117000, true, Mode::None, false},
      {Sense_Body_Message, 0, 200000, false, Mode::None, true},
      {See_Message, 0, 218000, true, Mode::None, false},
      {Sense_Body_Message, 0, 300000, false, Mode::None, true}}},
    {"true view: sense_body and fullstate suffice",
     true,
     Mode::Normal_High,
     {{Sense_Body_Message, 12, 0, false, Mode::None, false},
      {Fullstate_Message, 12, 1000, false, Mode::None, true},
      {Fullstate_Message, 13, 99000, false, Mode::None, false},
      {Sense_Body_Message, 13, 100000, false, Mode::None, true}}},
    {"true view: a fullstate of another cycle does not",
     true,
     Mode::Normal_High,
     {{Fullstate_Message, 11, 0, false, Mode::None, false},
      {Sense_Body_Message, 12, 1000, false, Mode::None, false},
      {See_Message, 12, 5000, false, Mode::None, false},
      {Fullstate_Message, 12, 6000, false, Mode::None, true}}},
    {"the online coach: its global view alone ends each cycle",
     false,
     Mode::Normal_High,
     {{See_Global_Message, 0, 0, false, Mode::None, true},
      {See_Global_Message, 0, 100000, false, Mode::None, true},
      {See_Global_Message, 1, 200000, false, Mode::None, true}}},
    {"a stray fullstate holds back one cycle, which the next sense_body ends",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 5, 0, false, Mode::None, false},
      {See_Message, 5, 10000, false, Mode::None, true},
      {Fullstate_Message, 5, 20000, false, Mode::None, false},
      {Sense_Body_Message, 6, 100000, false, Mode::None, false},
      {See_Message, 6, 110000, false, Mode::None, false},
      {Sense_Body_Message, 7, 200000, false, Mode::None, true},
      {See_Message, 7, 210000, false, Mode::None, false},
      {Sense_Body_Message, 8, 300000, false, Mode::None, false},
      {See_Message, 8, 310000, false, Mode::None, true}}},
    {"a stray fullstate before kick-off, while the time stands still",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 0, 0, false, Mode::None, false},
      {See_Message, 0, 10000, false, Mode::None, true},
      {Fullstate_Message, 0, 20000, false, Mode::None, false},
      {Sense_Body_Message, 0, 100000, false, Mode::None, false},
      {See_Message, 0, 110000, false, Mode::None, true},
      {Sense_Body_Message, 0, 200000, false, Mode::None, false},
      {See_Message, 0, 210000, false, Mode::None, false},
      {Sense_Body_Message, 0, 300000, false, Mode::None, true},
      {See_Message, 0, 310000, false, Mode::None, false},
      {Sense_Body_Message, 0, 400000, false, Mode::None, false},
      {See_Message, 0, 410000, false, Mode::None, true}}},
    {"a lost fullstate in a game with full state on, each following its sense_body",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 11, 0, false, Mode::None, false},
      {Fullstate_Message, 11, 1000, false, Mode::None, false},
      {See_Message, 11, 5000, false, Mode::None, true},
      {Sense_Body_Message, 12, 100000, false, Mode::None, false},
      {See_Message, 12, 105000, false, Mode::None, false},
      {Sense_Body_Message, 13, 200000, false, Mode::None, true},
      {Fullstate_Message, 13, 201000, false, Mode::None, false},
      {See_Message, 13, 205000, false, Mode::None, false},
      {Sense_Body_Message, 14, 300000, false, Mode::None, false},
      {Fullstate_Message, 14, 301000, false, Mode::None, false},
      {See_Message, 14, 305000, false, Mode::None, true}}},
    {"without true view a seen fullstate is needed every cycle",
     false,
     Mode::Normal_High,
     {{Sense_Body_Message, 11, 0, false, Mode::None, false},
      {Fullstate_Message, 11, 1000, false, Mode::None, false},
      {See_Message, 11, 5000, false, Mode::None, true},
      {Sense_Body_Message, 12, 100000, false, Mode::None, false},
      {See_Message, 12, 105000, false, Mode::None, false},
      {Fullstate_Message, 12, 106000, false, Mode::None, true}}},
};

}  // namespace

TEST(View_Mode_Synchronizer, SyntheticArrivals) {
    for (const Arrival_Run& run : runs) {
        SCOPED_TRACE(run.name);
        // A fresh synchroniser per run, so no state carries over between runs.
        View_Mode_Synchronizer synchronizer(run.true_view);
        switch (run.start_mode) {
            case Mode::Narrow_Low:
                synchronizer.set_view_mode(View_Width::Narrow, View_Quality::Low);
                break;
            case Mode::Narrow_High:
                synchronizer.set_view_mode(View_Width::Narrow, View_Quality::High);
                break;
            default:
                break;
        }
        int step = 0;
        for (const Arrival& arrival : run.arrivals) {
            SCOPED_TRACE("arrival " + std::to_string(++step));
            // Each completed cycle was ended on the previous arrival, so a cycle can never already
            // be complete before the next one arrives.
            ASSERT_FALSE(synchronizer.cycle_information_complete());
            // Set to the opposite of the expectation, so the check below passes only if on_message
            // writes the flag.
            bool ignore = !arrival.ignore;
            // Illegal on purpose: mode_of expects none or a change_view, so an unwritten command
            // fails the check.
            Soccer_Command view_command = Soccer_Command::illegal();
            synchronizer.on_message(message_of(arrival.kind, arrival.cycle),
                                    run_start.plus_usec(arrival.at_usec), ignore, view_command);
            EXPECT_EQ(ignore, arrival.ignore);
            EXPECT_EQ(mode_of(view_command), arrival.command);
            // The client sends the view command and records the new mode before the cycle's
            // completeness is asked, as the Arrival comment requires.
            if (view_command.command == Change_View_Command) {
                synchronizer.set_view_mode(view_command.change_view_view_width(),
                                           view_command.change_view_view_quality());
            }
            EXPECT_EQ(synchronizer.cycle_information_complete(), arrival.complete);
            if (synchronizer.cycle_information_complete()) {
                // Ends the cycle at the arrival's own time, as the client would on finishing that
                // cycle.
                synchronizer.end_cycle(run_start.plus_usec(arrival.at_usec));
            }
        }
    }
}

TEST(View_Mode_Synchronizer, OtherMessagesLeaveEverythingAsItWas) {
    View_Mode_Synchronizer synchronizer(false);
    synchronizer.set_view_mode(View_Width::Narrow, View_Quality::Low);
    SServer_Message hear;
    hear.set_hear(ref_count_ptr<const Hear_Info>(new Hear_Info()));
    hear.set_time(40);
    // Started as true so the check below shows that on_message clears it for a hear.
    bool ignore = true;
    Soccer_Command view_command = Soccer_Command::illegal();
    synchronizer.on_message(hear, run_start, ignore, view_command);
    EXPECT_FALSE(ignore);
    EXPECT_EQ(view_command.command, No_Command);
    // A hear records no sense_body time, and the narrow-low mode set above stays as it was.
    EXPECT_FALSE(synchronizer.sense_body_time_recorded());
    EXPECT_EQ(synchronizer.view_width(), View_Width::Narrow);
    EXPECT_EQ(synchronizer.view_quality(), View_Quality::Low);
}

TEST(View_Mode_Synchronizer, EndOfCycleTracesThinkingTimeLeft) {
    View_Mode_Synchronizer synchronizer(false);
    bool ignore = false;
    Soccer_Command view_command;
    synchronizer.on_message(message_of(Sense_Body_Message, 40), run_start, ignore, view_command);
    // A see 5000 µs after its sense_body, in normal high, completes cycle 40 without any change of
    // mode.
    synchronizer.on_message(message_of(See_Message, 40), run_start.plus_usec(5000), ignore,
                            view_command);
    ASSERT_TRUE(synchronizer.cycle_information_complete());

    debug_stream.set_quiet(false);
    testing::internal::CaptureStdout();
    // Ends the cycle 37999 µs after the sense_body's receipt. The expected trace for that time is
    // "thinking time = 63".
    synchronizer.end_cycle(run_start.plus_usec(37999));
    const std::string trace = testing::internal::GetCapturedStdout();
    debug_stream.set_quiet(true);

    EXPECT_EQ(trace, "thinking time = 63\n");
    // end_cycle clears the recorded sense_body time and completeness but keeps the receipt time,
    // which stays run_start.
    EXPECT_FALSE(synchronizer.sense_body_time_recorded());
    EXPECT_FALSE(synchronizer.cycle_information_complete());
    EXPECT_EQ(synchronizer.sense_body_receipt_time(), run_start);
}
