#include "agent_runtime/view_mode_synchronizer.h"

#include "debug_stream/debug_stream.h"

View_Mode_Synchronizer::View_Mode_Synchronizer(bool true_view) : true_view(true_view) {}

bool View_Mode_Synchronizer::narrow_low() const {
    return current_view_width == View_Width::Narrow && current_view_quality == View_Quality::Low;
}

void View_Mode_Synchronizer::on_message(const SServer_Message& message, const Time_Stamp& receipt,
                                        bool& ignore, Soccer_Command& view_command) {
    const int time = static_cast<int>(message.time());
    const bool see = message.type() == See_Message;

    if (sense_body_completed && arrivals_complete()) {
        // The sight or full state of a body state that has already ended a cycle came late:
        // that record is done, and what comes next opens a fresh one.
        forget_cycle();
    }

    switch (message.type()) {
        case Sense_Body_Message: {
            const bool waiting = sense_body_time_recorded();
            if (waiting_only_for_fullstate()) {
                // A full state comes just after its body state; one that stays away ends the
                // wait at the next body state, and full states count again from the next one
                // that comes.
                overtaken_by_next_cycle = true;
                fullstate_seen = false;
            }
            sense_body_time_value = time;
            sense_body_completed = false;
            sense_body_receipt = receipt;
            if (see_time != -1) {
                both_arrived = true;
            }
            // A see lost, late, unreadable or ignored in narrow/low must not hold the agent:
            // the next body state ends the wait whatever its time (it stands still before
            // kick-off), unless its own see came first and completes its cycle as usual.
            if (waiting && !arrivals_complete()) {
                overtaken_by_next_cycle = true;
            }
            break;
        }
        case See_Message:
            if (!narrow_low()) {
                see_time = time;
                if (sense_body_time_recorded()) {
                    both_arrived = true;
                }
            }
            break;
        case Fullstate_Message:
            fullstate_seen = true;
            fullstate_time = time;
            break;
        case See_Global_Message:
            see_global_time = time;
            break;
        default:
            break;
    }

    View_Width width = current_view_width;
    View_Quality quality = current_view_quality;
    // Before the first body state there is no delay to measure; the mode stays.
    if (see && sense_body_receipt != Time_Stamp()) {
        // The delay runs to this see's receipt, which the client takes just before the call.
        const long delay_msec = (receipt - sense_body_receipt).msec();
        if (delay_msec < 15) {
            width = View_Width::Normal;
            quality = View_Quality::High;
        } else if (delay_msec < 20) {
            width = View_Width::Narrow;
            quality = View_Quality::Low;
        } else {
            width = View_Width::Narrow;
            quality = View_Quality::High;
        }
    }

    ignore = see && narrow_low();
    if (width != current_view_width || quality != current_view_quality) {
        view_command = Soccer_Command::change_view(width, quality);
    } else {
        view_command = Soccer_Command();
    }
}

bool View_Mode_Synchronizer::waiting_only_for_fullstate() const {
    return fullstate_seen && !narrow_low() && see_time != -1 && see_time == sense_body_time_value &&
           both_arrived && fullstate_time != see_time;
}

bool View_Mode_Synchronizer::cycle_information_complete() const {
    // The online coach gets neither body state nor sight; its global view makes its cycle.
    return overtaken_by_next_cycle || see_global_time != -1 ||
           (!sense_body_completed && arrivals_complete());
}

bool View_Mode_Synchronizer::arrivals_complete() const {
    if (!sense_body_time_recorded() || narrow_low()) {
        return false;
    }
    if (true_view && fullstate_seen && fullstate_time == sense_body_time_value) {
        return true;
    }
    return see_time != -1 && see_time == sense_body_time_value && both_arrived &&
           (!fullstate_seen || fullstate_time == see_time);
}

void View_Mode_Synchronizer::end_cycle() { end_cycle(Time_Stamp(Time_Stamp::now)); }

void View_Mode_Synchronizer::end_cycle(const Time_Stamp& now) {
    if (debug_stream.good()) {
        // A cycle lasts 100 milliseconds.
        debug_stream << "thinking time = " << 100 - (now - sense_body_receipt).msec() << std::endl;
    }
    // A body state that ended the wait of the cycle before has had its cycle: it stays
    // recorded, so that the next one still ends the wait if its sight does not come.
    const bool keep_sense_body = overtaken_by_next_cycle;
    const int sense_body_time_kept = sense_body_time_value;
    forget_cycle();
    if (keep_sense_body) {
        sense_body_time_value = sense_body_time_kept;
        sense_body_completed = true;
    }
}

void View_Mode_Synchronizer::forget_cycle() {
    sense_body_time_value = -1;
    sense_body_completed = false;
    overtaken_by_next_cycle = false;
    see_time = -1;
    see_global_time = -1;
    fullstate_time = -1;
    both_arrived = false;
}

void View_Mode_Synchronizer::set_view_mode(View_Width width, View_Quality quality) {
    current_view_width = width;
    current_view_quality = quality;
}
