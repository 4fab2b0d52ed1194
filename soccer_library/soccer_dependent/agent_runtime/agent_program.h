#pragma once

#include "agent_runtime/soccer_agent_environment.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "basic_action/soccer_action.h"
#include "error_line/error_line.h"
#include "field_recog/field_recog_interface.h"
#include "ref_count_ptr/ref_count_ptr.h"

#include <functional>
#include <memory>

// The life of an agent program once its option defaults are set: read the command line, start
// the agent, hand it the top action and play until the game ends.
namespace agent_program {

// Builds the top action over the started agent's interface; an empty handle ends the program.
using Top_Action_Maker = std::function<ref_count_ptr<Soccer_Action>(const Field_Recog_Interface&)>;

// The program's exit status: the command line's when it ends the program there, 1 when the
// agent does not start or there is no top action, else 0 after the game.
inline int run(Soccer_Option_Analyzer& options, int argc, char** argv,
               const Top_Action_Maker& make_top_action) {
    const int status = read_agent_command_line(options, argc, argv);
    if (status != -1) {
        return status;
    }
    std::unique_ptr<Soccer_Agent_Environment> environment(new Soccer_Agent_Environment(options));
    if (!environment->alive()) {
        return 1;
    }
    ref_count_ptr<Soccer_Action> action = make_top_action(environment->field_recog_interface());
    if (action.is_null()) {
        write_error_line("Can't allocate action!!");
        return 1;
    }
    environment->set_action(action);
    // The environment holds its own share from here on.
    action = ref_count_ptr<Soccer_Action>();
    environment->run();
    return 0;
}

}  // namespace agent_program
