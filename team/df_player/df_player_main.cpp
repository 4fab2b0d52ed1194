/*
 * Runs the defender program: default options and argv go to agent_program::run, together with a
 * factory that picks a strategy from the options' coach flag and role and builds the matching top
 * action.
 */
#include "agent_runtime/agent_program.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "df_player/df_player_strategy.h"

int main(int argc, char** argv) {
    Soccer_Option_Analyzer options("Vosk02", false, false, "localhost", 6000, false, "", 0, 8, 5);
    return agent_program::run(
        options, argc, argv, [&options](const Field_Recog_Interface& interface) {
            const Df_Player_Strategy strategy =
                choose_df_player_strategy(options.online_coach(), options.role());
            return make_df_player_action(interface, strategy, options.role());
        });
}
