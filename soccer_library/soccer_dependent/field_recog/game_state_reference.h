#pragma once

#include "soccer_basic_lib/play_mode.h"
#include "soccer_basic_lib/referee_info.h"

class Field_Recog_Interface;

// The state of the game, read from the interface's current snapshot at every question.
class Game_State_Reference {
public:
    explicit Game_State_Reference(const Field_Recog_Interface& interface)
        : recog_interface(&interface) {}

    Play_Mode play_mode() const;
    Play_Mode current_play_mode() const { return play_mode(); }
    long play_mode_time() const;
    // The referee message that set the current play mode, or all zeros.
    Referee_Info referee_message() const;
    bool is_play_mode(const Play_Mode& mode) const { return play_mode() == mode; }
    bool is_not_play_mode(const Play_Mode& mode) const { return play_mode() != mode; }
    bool is_play_on() const { return play_mode() == Play_Mode::Play_On; }
    bool is_kick_off_wait() const;
    bool is_ball_in_play() const;

private:
    const Field_Recog_Interface* recog_interface;
};
