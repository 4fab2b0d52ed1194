/*
 * The online coach's decision. Each cycle it hands back a composite holding one default command.
 * Before kick-off, once every player type is known, it writes each type's maximum speed to the
 * debug stream.
 */
#include "player/act_tolvane_coach.h"

#include "debug_stream/debug_stream.h"

Act_Tolvane_Coach::Act_Tolvane_Coach(const Field_Recog_Interface& field_recog)
    : Soccer_Action(field_recog) {}

Soccer_Composite_Command Act_Tolvane_Coach::action() {
    if (debug_stream) {
        debug_stream << "Act_Tolvane_Coach::action()" << std::endl;
    }
    return decide();
}

ref_count_ptr<Soccer_Action> Act_Tolvane_Coach::clone() const {
    return ref_count_ptr<Soccer_Action>(new Act_Tolvane_Coach(*this));
}

Soccer_Composite_Command Act_Tolvane_Coach::decide() {
    const Field_Recog_Interface& world = field_recog_interface();
    const Player_Type_Table& types = world.player_type_table();
    // This runs on every cycle of Before_Kick_Off while all types are known, so the trace repeats
    // cycle after cycle.
    if (world.game_state().is_play_mode(Play_Mode::Before_Kick_Off) && types.all_known()) {
        for (int i = 0; i < types.size(); ++i) {
            // The loop only traces, so a closed debug stream ends it at once.
            if (!debug_stream) {
                break;
            }
            debug_stream << "Type " << i << std::endl
                         << " speed max = " << types.player_type(i)->player_speed_max << std::endl
                         << std::endl;
        }
    }
    return Soccer_Composite_Command(Soccer_Command());
}
