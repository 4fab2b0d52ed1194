#include "agent_runtime/soccer_agent_environment.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "goalie/act_harnel.h"

#include <memory>

int main(int argc, char** argv) {
    // The coach and role options are read but change nothing: this program only keeps goal.
    Soccer_Option_Analyzer options("harnel", true, false, "localhost", 6000, false, "", 0, 8, 5);
    const int status = read_agent_command_line(options, argc, argv);
    if (status != -1) {
        return status;
    }
    std::unique_ptr<Soccer_Agent_Environment> environment(new Soccer_Agent_Environment(options));
    if (!environment->alive()) {
        return 1;
    }
    ref_count_ptr<Soccer_Action> action(new Act_Harnel(environment->field_recog_interface()));
    environment->set_action(action);
    action = ref_count_ptr<Soccer_Action>();
    environment->run();
    return 0;
}
