#include "agent_runtime/soccer_agent_environment.h"
#include "agent_runtime/soccer_option_analyzer.h"
#include "df_player/df_player_strategy.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    Soccer_Option_Analyzer options("Vosk02", false, false, "localhost", 6000, false, "", 0, 8, 5);
    const int status = read_agent_command_line(options, argc, argv);
    if (status != -1) {
        return status;
    }
    std::unique_ptr<Soccer_Agent_Environment> environment(new Soccer_Agent_Environment(options));
    if (!environment->alive()) {
        return 1;
    }
    const Df_Player_Strategy strategy =
        choose_df_player_strategy(options.online_coach(), options.role());
    ref_count_ptr<Soccer_Action> action =
        make_df_player_action(environment->field_recog_interface(), strategy, options.role());
    if (action.is_null()) {
        std::cerr << "Can't allocate action!!" << std::endl;
        return 1;
    }
    environment->set_action(action);
    action = ref_count_ptr<Soccer_Action>();
    environment->run();
    return 0;
}
