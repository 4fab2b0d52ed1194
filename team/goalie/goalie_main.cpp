#include "agent_runtime/agent_program.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "goalie/act_harnel.h"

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
    return agent_program::run(options, argc, argv, [](const Field_Recog_Interface& interface) {
        return ref_count_ptr<Soccer_Action>(new Act_Harnel(interface));
    });
}
