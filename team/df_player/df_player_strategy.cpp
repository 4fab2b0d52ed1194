/*
 * Picks and builds the defender's top action. choose_df_player_strategy maps the coach flag and
 * role to one of three strategies, and make_df_player_action creates a new action for that
 * strategy, owned by a ref_count_ptr.
 */
#include "df_player/df_player_strategy.h"

#include "df_player/vosk_df.h"
#include "player/act_harnel_sweeper.h"
#include "player/act_tolvane_coach.h"

Df_Player_Strategy choose_df_player_strategy(bool online_coach, const std::string& role) {
    if (online_coach) {
        return Df_Player_Strategy::Coach;
    }
    if (role == "Sweeper") {
        return Df_Player_Strategy::Sweeper;
    }
    return Df_Player_Strategy::Vosk_Df;
}

ref_count_ptr<Soccer_Action> make_df_player_action(const Field_Recog_Interface& interface,
                                                   Df_Player_Strategy strategy,
                                                   const std::string& role) {
    switch (strategy) {
        case Df_Player_Strategy::Coach:
            return ref_count_ptr<Soccer_Action>(new Act_Tolvane_Coach(interface));
        case Df_Player_Strategy::Sweeper:
            return ref_count_ptr<Soccer_Action>(new Act_Harnel_Sweeper(interface, 0));
        case Df_Player_Strategy::Vosk_Df:
            // Vosk_Df leaves the switch for the return below, which also serves any value outside
            // the three enumerators.
            break;
    }
    return ref_count_ptr<Soccer_Action>(new Act_Vosk_Df(interface, role));
}
