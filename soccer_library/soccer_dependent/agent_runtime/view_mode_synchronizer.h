#pragma once

#include "soccer_basic_lib/soccer_command.h"
#include "soccer_basic_lib/sserver_message.h"

#include "time_stamp/time_stamp.h"

// Decides when a cycle's sensory information is complete and picks the view mode from how long
// after the body state the visual information of a cycle arrives.
class View_Mode_Synchronizer {
public:
    explicit View_Mode_Synchronizer(bool true_view);

    // Records one message of the waiting receive loop. ignore: the world models shall not see it.
    // view_command: the change_view to send at once, or a No_Command.
    void on_message(const SServer_Message& message, const Time_Stamp& receipt, bool& ignore,
                    Soccer_Command& view_command);

    bool cycle_information_complete() const;

    // Ends the cycle at the current time.
    void end_cycle();
    // Ends the cycle at the given time, which the thinking-time trace is measured to.
    void end_cycle(const Time_Stamp& now);

    // The mode changes only here, once a change_view has been handed to the connection.
    void set_view_mode(View_Width width, View_Quality quality);
    View_Width view_width() const { return current_view_width; }
    View_Quality view_quality() const { return current_view_quality; }

    bool sense_body_time_recorded() const { return sense_body_time_value != -1; }
    int sense_body_time() const { return sense_body_time_value; }
    const Time_Stamp& sense_body_receipt_time() const { return sense_body_receipt; }

private:
    bool narrow_low() const;
    // Body state and sight of the cycle are in; only its full state is missing.
    bool waiting_only_for_fullstate() const;
    // What a cycle needs has come: body state and sight of one time, and the full state where
    // one is due (in true view it stands for the sight).
    bool arrivals_complete() const;
    // Clears the record of the cycle; the mode, the receipt time and full-state seen stay.
    void forget_cycle();

    bool true_view;
    bool fullstate_seen = false;
    View_Width current_view_width = View_Width::Normal;
    View_Quality current_view_quality = View_Quality::High;
    int sense_body_time_value = -1;
    int see_time = -1;
    int fullstate_time = -1;
    int see_global_time = -1;
    bool both_arrived = false;
    Time_Stamp sense_body_receipt;
    // A cycle whose see or full state does not come (in narrow/low no see is recorded) ends
    // with the body state of the next cycle, which then opens the record of its own cycle.
    bool overtaken_by_next_cycle = false;
    // The recorded body state has already ended a cycle (the wait of the one before): its own
    // sight or full state, when it comes, ends no cycle of its own.
    bool sense_body_completed = false;
};
