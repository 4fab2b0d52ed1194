/*
 * Gives the first steps a strategy takes each cycle: a stance while the play mode leaves it no
 * part, and a search when the ball's estimate is stale. Each step returns nothing when the caller
 * should go on deciding.
 */
#include "skills/opening_steps.h"

#include "basic_action/act_find_ball.h"
#include "field_recog/field_recog_interface.h"
#include "skills/team_rules.h"

namespace opening_steps {

std::optional<Soccer_Composite_Command> stoppage_stance(const Field_Recog_Interface& world,
                                                        const D2_Vector& place,
                                                        bool (*plays_in)(Play_Mode)) {
    const Play_Mode mode = world.game_state().play_mode();
    if (mode == Play_Mode::Before_Kick_Off) {
        // A place within 1 m counts as reached, so the player turns to look around instead of
        // making ever smaller moves.
        if (world.self().coordinate().vector.distance(place) >= 1.0) {
            return Soccer_Command::move(place.x(), place.y());
        }
        return Soccer_Command::turn(Degree(30.0));
    }
    if (!plays_in(mode)) {
        return Soccer_Command::turn(Degree(30.0));
    }
    return std::nullopt;
}

std::optional<Soccer_Composite_Command> search_stale_ball(const Field_Recog_Interface& world,
                                                          Command_Queue& find_ball_queue,
                                                          int stale_below) {
    // A queued search is continued first, even if the ball's accuracy has since risen to
    // stale_below or above.
    if (auto command = team_rules::next_of(find_ball_queue)) {
        return command;
    }
    if (world.ball().coordinate().accuracy_level < stale_below) {
        return team_rules::run(find_ball_queue, new Act_Find_Ball(world, 0));
    }
    return std::nullopt;
}

}  // namespace opening_steps
