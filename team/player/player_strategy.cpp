#include "player/player_strategy.h"

#include "player/act_eleven_goalies.h"
#include "player/act_harnel_sweeper.h"
#include "player/act_tolvane_coach.h"
#include "player/flat_10.h"
#include "player/test.h"
#include "player/tolvane.h"

Player_Strategy choose_player_strategy(bool online_coach, const std::string& role) {
    if (online_coach) {
        return Player_Strategy::Coach;
    }
    if (role == "Sweeper") {
        return Player_Strategy::Sweeper;
    }
    if (role == "test") {
        return Player_Strategy::Test;
    }
    if (role == "flat-10") {
        return Player_Strategy::Flat_10;
    }
    if (role == "11-goalies") {
        return Player_Strategy::Eleven_Goalies;
    }
    return Player_Strategy::Tolvane;
}

ref_count_ptr<Soccer_Action> make_player_action(const Field_Recog_Interface& interface,
                                                Player_Strategy strategy, const std::string& role) {
    switch (strategy) {
        case Player_Strategy::Coach:
            return ref_count_ptr<Soccer_Action>(new Act_Tolvane_Coach(interface));
        case Player_Strategy::Tolvane:
            return ref_count_ptr<Soccer_Action>(new Act_Tolvane(interface, role));
        case Player_Strategy::Eleven_Goalies:
            return ref_count_ptr<Soccer_Action>(new Act_Eleven_Goalies(interface));
        case Player_Strategy::Sweeper:
            return ref_count_ptr<Soccer_Action>(new Act_Harnel_Sweeper(interface, 0));
        case Player_Strategy::Test:
            // The role given only chose the strategy; the formation comes from our number.
            return ref_count_ptr<Soccer_Action>(new Act_Test(interface, ""));
        case Player_Strategy::Flat_10:
            // As for the test role: the line's slot comes from our number.
            return ref_count_ptr<Soccer_Action>(new Act_Flat_10(interface, ""));
    }
    // Only a value outside the list gets here; the program then ends without playing.
    return ref_count_ptr<Soccer_Action>();
}
