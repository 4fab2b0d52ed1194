/*
 * Runs the player program: the runtime gets default options and the command line, and the lambda
 * builds the top action from the interface it is handed, chosen by the coach option and the role.
 */
#include "agent_runtime/soccer_option_analyzer.h"
#include "agent_runtime/agent_program.h"
#include "player/player_strategy.h"

int main(int argc, char** argv) {
    Soccer_Option_Analyzer options("Tolvane", false, false, "localhost", 6000, false, "", 0, 8, 5);
    return agent_program::run(
        options, argc, argv, [&options](const Field_Recog_Interface& interface) {
            const Player_Strategy strategy =
                choose_player_strategy(options.online_coach(), options.role());
            return make_player_action(interface, strategy, options.role());
        });
}
