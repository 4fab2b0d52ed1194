// A small agent on the runtime: it registers, moves to a point before kick-off and otherwise
// turns a little every cycle. The tests run it against the stand-in server; it can also be run
// against a real server:
//   sample_agent --host HOST --port 6000 --move-to -10 5
// Further options make it send every part of a cycle's command, an illegal body every second
// cycle, or pop an empty queue, and shorten the no-response time-out and the pause between
// handshake attempts.

#include "agent_runtime/soccer_agent_environment.h"
#include "agent_runtime/soccer_option_analyzer.h"

#include "basic_action/command_queue.h"
#include "basic_action/soccer_action.h"
#include "debug_stream/debug_stream.h"
#include "field_recog/field_recog_interface.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Takes two numbers, x and y.
class Point_Option_Descriptor : public Option_Analyzer::Option_Descriptor {
public:
    explicit Point_Option_Descriptor(D2_Vector* target) : target(target) {}

    int parse(const std::vector<std::string>& following) override {
        if (following.size() < 2) {
            return -1;
        }
        double coordinates[2];
        for (int i = 0; i < 2; ++i) {
            const char* text = following[static_cast<std::size_t>(i)].c_str();
            char* end = nullptr;
            coordinates[i] = std::strtod(text, &end);
            if (end == text || *end != '\0') {
                std::cerr << "point option error [" << text << "]" << std::endl;
                return -1;
            }
        }
        *target = D2_Vector(D2_Vector::XY, coordinates[0], coordinates[1]);
        return 2;
    }

private:
    D2_Vector* target;
};

// The agent options with the player program's defaults, and the sample agent's own.
class Sample_Agent_Option_Analyzer : public Soccer_Option_Analyzer {
public:
    Sample_Agent_Option_Analyzer()
        : Soccer_Option_Analyzer("Tolvane", false, false, "localhost", 6000, false,
                                 default_debug_host, 0, 8, 5) {
        add_option("--move-to",
                   ref_count_ptr<Option_Descriptor>(new Point_Option_Descriptor(&move_point)));
        add_flag_on_option("--full-command", &full_command);
        add_flag_on_option("--illegal-body", &illegal_body);
        add_flag_on_option("--pop-empty-queue", &pop_empty_queue);
        add_option("--no-response-timeout",
                   ref_count_ptr<Option_Descriptor>(new Integer_Option_Descriptor(&timeout_msec)));
        add_option("--retry-pause",
                   ref_count_ptr<Option_Descriptor>(new Integer_Option_Descriptor(&pause_msec)));
    }

    int no_response_timeout_usec() const override { return timeout_msec * 1000; }
    long retry_pause_usec() const override { return pause_msec * 1000L; }

    void usage(std::ostream& out) override {
        Soccer_Option_Analyzer::usage(out);
        out << "Options of the sample agent:" << std::endl
            << "      --move-to X Y        where to move before kick-off" << std::endl
            << "      --full-command       send every part of a cycle's command" << std::endl
            << "      --illegal-body       make every second body command illegal" << std::endl
            << "      --no-response-timeout MSEC  silence that ends the run (5000)" << std::endl
            << "      --retry-pause MSEC   wait between handshake attempts (1000)" << std::endl
            << "      --pop-empty-queue    let the top action's queue run dry" << std::endl;
    }

    D2_Vector move_point{D2_Vector::XY, -10.0, 0.0};
    bool full_command = false;
    bool illegal_body = false;
    bool pop_empty_queue = false;
    int timeout_msec = 5000;
    int pause_msec = 1000;
};

// Moves to its point once in each before-kick-off period and turns a little in every other
// cycle; it leaves the point as the debug view's target point.
class Act_Sample_Agent : public Soccer_Action {
public:
    Act_Sample_Agent(Field_Recog_Interface& field_recog,
                     const Sample_Agent_Option_Analyzer& options)
        : Soccer_Action(field_recog), debug_items(&field_recog), options(&options) {
        moves.push(Soccer_Command::move(options.move_point.x(), options.move_point.y()));
    }

    Soccer_Composite_Command action() override {
        if (debug_stream) {
            debug_stream << "Act_Sample_Agent::action()" << std::endl;
        }
        ++decisions;
        debug_items->set_target_point(options->move_point);
        if (options->pop_empty_queue) {
            // The queue holds one move and is never refilled: the second pop throws.
            return moves.pop();
        }
        Soccer_Composite_Command command(decide_body());
        if (options->illegal_body && decisions % 2 == 0) {
            command = Soccer_Command::illegal();
        }
        if (options->full_command) {
            // The say text numbers the decisions, so that a test can tell the cycles apart.
            command.add_turn_neck(Degree(5))
                .add_change_view(View_Width::Narrow, View_Quality::High)
                .add_sense_body()
                .add_say("c" + std::to_string(decisions))
                .add_point_to(true, 10, Degree(20))
                .add_attention_to(true, S_Side::Our_Team, 2);
        }
        return command;
    }

    ref_count_ptr<Soccer_Action> clone() const override {
        return ref_count_ptr<Soccer_Action>(new Act_Sample_Agent(*this));
    }

private:
    Soccer_Command decide_body() {
        if (!field_recog_interface().game_state().is_play_mode(Play_Mode::Before_Kick_Off)) {
            moved = false;
            return Soccer_Command::turn(Degree(10));
        }
        if (moved) {
            return Soccer_Command::turn(Degree(10));
        }
        moved = true;
        return Soccer_Command::move(options->move_point.x(), options->move_point.y());
    }

    Field_Recog_Interface* debug_items;
    const Sample_Agent_Option_Analyzer* options;
    Command_Queue moves;
    long decisions = 0;
    bool moved = false;
};

}  // namespace

int main(int argc, char** argv) {
    Sample_Agent_Option_Analyzer options;
    const int status = read_agent_command_line(options, argc, argv);
    if (status != -1) {
        return status;
    }

    Soccer_Agent_Environment environment(options);
    if (!environment.alive()) {
        return 1;
    }
    environment.set_action(ref_count_ptr<Soccer_Action>(
        new Act_Sample_Agent(environment.field_recog_interface(), options)));
    environment.run();
    return 0;
}
