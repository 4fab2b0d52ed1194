#pragma once

// The skills keep some answers and counters for the whole process: the interception searches
// and the pass-course table of the current cycle, the tours of the looks and the neck scan.
// A test forgets them all to start as a new process would, at any world time.

#include "basic_action/act_get_info.h"
#include "basic_action/turn_neck_face_to_ball_and_around.h"
#include "skills/act_tolvane_get_info.h"
#include "skills/get_ball_fragment.h"
#include "skills/pass_cource_table.h"

#include <gtest/gtest.h>

#include <utility>

inline void reset_skill_caches() {
    reset_get_ball_caches();
    reset_pass_cource_table_cache();
    reset_default_look_index();
    reset_look_target_index();
    reset_neck_scan_counter();
}

// The ball holder's next move from a pass-course table made afresh for the world as it is now,
// whatever table the process kept for this time before.
inline std::pair<Pass_Cource_Kind, int> fresh_next_pass(const Field_Recog_Interface& interface) {
    reset_pass_cource_table_cache();
    return pass_cource_table(interface)->next_pass(interface);
}

// Tests that start, and leave, with every cache forgotten.
class Fresh_Skill_Caches : public testing::Test {
protected:
    void SetUp() override { reset_skill_caches(); }
    void TearDown() override { reset_skill_caches(); }
};
