/*
 * Tests Player_Type_Table, which keeps one shared Player_Type_Info per player type. The table is
 * built from an SServer_Param, sized by a Player_Param_Info message and then filled by
 * Player_Type_Info messages placed by their id; all_known reports whether every slot holds a type.
 * The two helpers build such messages on the heap and hand ownership to ref_count_ptr.
 */
#include "soccer_basic_lib/player_type_table.h"

#include "soccer_basic_lib/sserver_param.h"

#include <gtest/gtest.h>

namespace {

ref_count_ptr<const Player_Param_Info> announcing(int count) {
    Player_Param_Info* info = new Player_Param_Info();
    info->player_types = count;
    return ref_count_ptr<const Player_Param_Info>(info);
}

ref_count_ptr<const Player_Type_Info> type(int id) {
    Player_Type_Info* info = new Player_Type_Info();
    info->id = id;
    // Each type gets a distinct speed of 1 + id, so a test can tell which entry it read back; id 2
    // gives 3.0.
    info->player_speed_max = 1.0 + id;
    return ref_count_ptr<const Player_Type_Info>(info);
}

}  // namespace

TEST(Player_Type_Table, NewTableHoldsOneAllZeroType) {
    const SServer_Param param;
    Player_Type_Table table(param);
    EXPECT_EQ(table.size(), 1);
    EXPECT_TRUE(table.all_known());
    EXPECT_EQ(table.player_type(0)->player_speed_max, 0.0);
    // Id 3 lies beyond the single default slot, so the type is dropped and slot 0 keeps id 0.
    table.set_player_type(type(3));  // before any player_param: no such entry
    EXPECT_EQ(table.size(), 1);
    EXPECT_EQ(table.player_type(0)->id, 0);
    // A negative id yields a null pointer rather than an assertion.
    EXPECT_TRUE(table.player_type(-1).is_null());
}

TEST(Player_Type_Table, FillsAsTheTypesArrive) {
    const SServer_Param param;
    Player_Type_Table table(param);
    table.set_player_param(announcing(7));
    for (int id = 0; id < 6; ++id) {
        table.set_player_type(type(id));
    }
    EXPECT_EQ(table.size(), 7);
    EXPECT_FALSE(table.all_known());
    // Slot 6 exists but is still empty, while 7 is past the end; both read as null.
    EXPECT_TRUE(table.player_type(6).is_null());
    EXPECT_TRUE(table.player_type(7).is_null());

    const ref_count_ptr<const Player_Type_Info> last = type(6);
    table.set_player_type(last);
    EXPECT_TRUE(table.all_known());
    EXPECT_EQ(table.player_type(6), last);  // shared, not copied

    // The same count again keeps what arrived; another count empties the table.
    table.set_player_param(announcing(7));
    EXPECT_TRUE(table.all_known());
    EXPECT_EQ(table.player_type(2)->player_speed_max, 3.0);
    table.set_player_param(announcing(0));
    EXPECT_EQ(table.size(), 0);
    EXPECT_TRUE(table.all_known());
}

TEST(Player_Type_Table, UnbelievableCountsLeaveTheTableAlone) {
    const SServer_Param param;
    Player_Type_Table table(param);
    table.set_player_param(announcing(18));
    table.set_player_type(type(17));
    // Negative counts and anything above 1000 are rejected, keeping both the size and the types
    // already stored; 1000 itself is accepted below.
    for (const int count : {-1, 1001, 2147483647}) {
        SCOPED_TRACE(count);
        table.set_player_param(announcing(count));
        EXPECT_EQ(table.size(), 18);
        EXPECT_FALSE(table.player_type(17).is_null());
    }
    table.set_player_param(announcing(1000));
    EXPECT_EQ(table.size(), 1000);
}
