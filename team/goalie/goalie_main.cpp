#include "agent_runtime/soccer_agent_environment.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "goalie/act_harnel.h"

#include <memory>

namespace {

// The coach and role options are read but change nothing: this program only keeps goal, so
// it never takes the coach's connection either.
class Goalie_Option_Analyzer : public Soccer_Option_Analyzer {
public:
    Goalie_Option_Analyzer()
        : Soccer_Option_Analyzer("harnel", true, false, "localhost", 6000, false, "", 0, 8, 5) {}

    bool online_coach() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    Goalie_Option_Analyzer options;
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
