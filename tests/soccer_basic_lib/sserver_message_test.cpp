/*
 * Checks that SServer_Message holds at most one parsed record at a time, with its type tag
 * following the last setter called. The time stamp and the shared raw text sit apart from the
 * record and survive clear and set_empty. Records and raw text are held through ref_count_ptr, so
 * the tests read use_count to show when the holder takes or drops a reference. A table of the ten
 * record kinds, built from setter and getter member pointers, lets one loop try every kind after
 * every other.
 */
#include "soccer_basic_lib/sserver_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Counts how many of the ten getters return a non-null record; each bool adds 0 or 1, so a holder
// that keeps only its latest record gives 0 or 1.
int records_held(const SServer_Message& message) {
    return static_cast<int>(bool(message.see())) + bool(message.hear()) + bool(message.referee()) +
           bool(message.sense_body()) + bool(message.server_response()) +
           bool(message.server_param()) + bool(message.player_param()) +
           bool(message.player_type()) + bool(message.fullstate()) +
           bool(message.change_player_type());
}

// One kind of record: how a message takes a fresh one, and whether it holds one.
struct Case {
    const char* name;
    SServer_Message_Type kind;
    std::function<void(SServer_Message&)> set;
    std::function<bool(const SServer_Message&)> held;
};

// Info is deduced from the member-pointer signatures, so one template serves every kind; the set
// lambda allocates a fresh default Info on each call, so two calls never hand over the same
// object.
template <class Info>
Case record(const char* name, SServer_Message_Type kind,
            void (SServer_Message::*set)(const ref_count_ptr<const Info>&),
            const ref_count_ptr<const Info>& (SServer_Message::*get)() const) {
    return {name, kind,
            [set](SServer_Message& m) { (m.*set)(ref_count_ptr<const Info>(new Info)); },
            [get](const SServer_Message& m) { return bool((m.*get)()); }};
}

}  // namespace

TEST(SServer_Message, FreshHolderIsUnknownWithTimeZeroAnEmptyTextAndNoRecord) {
    const SServer_Message message;
    EXPECT_EQ(message.type(), Unknown_Message);
    EXPECT_TRUE(message.unknown());
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.time(), 0);
    // ASSERT rather than EXPECT, so the test stops before dereferencing a null text pointer.
    ASSERT_TRUE(message.raw_message());
    EXPECT_EQ(*message.raw_message(), "");
    EXPECT_EQ(records_held(message), 0);
}

TEST(SServer_Message, EachSetterTakesItsKindAndDropsTheRecordHeldBefore) {
    const Case cases[] = {
        record("see", See_Message, &SServer_Message::set_see, &SServer_Message::see),
        record("hear", Hear_Message, &SServer_Message::set_hear, &SServer_Message::hear),
        record("referee", Referee_Message, &SServer_Message::set_referee,
               &SServer_Message::referee),
        record("sense_body", Sense_Body_Message, &SServer_Message::set_sense_body,
               &SServer_Message::sense_body),
        record("server_response", Server_Response_Message, &SServer_Message::set_server_response,
               &SServer_Message::server_response),
        record("server_param", Server_Param_Message, &SServer_Message::set_server_param,
               &SServer_Message::server_param),
        record("player_param", Player_Param_Message, &SServer_Message::set_player_param,
               &SServer_Message::player_param),
        record("player_type", Player_Type_Message, &SServer_Message::set_player_type,
               &SServer_Message::player_type),
        record("fullstate", Fullstate_Message, &SServer_Message::set_fullstate,
               &SServer_Message::fullstate),
        record("change_player_type", Change_Player_Type_Message,
               &SServer_Message::set_change_player_type, &SServer_Message::change_player_type),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inner loop also pairs each kind with itself, so all 100 orders are tried, including
        // the same kind set twice with two different records.
        for (const Case& before : cases) {
            SCOPED_TRACE(std::string("after ") + before.name);
            SServer_Message message;
            before.set(message);
            c.set(message);
            EXPECT_EQ(message.type(), c.kind);
            EXPECT_TRUE(c.held(message));
            // Exactly one record after two setters shows the earlier one was dropped, whatever its
            // kind.
            EXPECT_EQ(records_held(message), 1);
        }
    }
}

TEST(SServer_Message, NewRecordReleasesTheOldOne) {
    SServer_Message message;
    const ref_count_ptr<const Sight_Info> sight(new Sight_Info);
    message.set_see(sight);
    // Two owners: the test's sight and the holder's copy; after set_hear the count falls back to
    // 1, so the holder released it rather than keeping it alongside the new record.
    EXPECT_EQ(sight.use_count(), 2);
    message.set_hear(ref_count_ptr<const Hear_Info>(new Hear_Info));
    EXPECT_EQ(sight.use_count(), 1);
    EXPECT_FALSE(message.see());
    EXPECT_TRUE(message.hear());
}

TEST(SServer_Message, SettingTheHeldRecordAgainKeepsIt) {
    SServer_Message message;
    message.set_see(ref_count_ptr<const Sight_Info>(new Sight_Info));
    const Sight_Info* held = message.see().get();
    // see() returns a reference to the holder's own pointer, so the argument aliases the member
    // being replaced; the record must still be the same object afterwards, which fails if the
    // setter drops its reference before taking the argument.
    message.set_see(message.see());
    EXPECT_EQ(message.type(), See_Message);
    EXPECT_EQ(message.see().get(), held);
}

TEST(SServer_Message, ClearAndSetEmptyKeepTimeAndRawText) {
    SServer_Message message;
    const ref_count_ptr<std::string> text(new std::string("(see 12)"));
    message.set_raw_message(text);
    message.set_time(12);
    message.set_see(ref_count_ptr<const Sight_Info>(new Sight_Info));

    // clear and set_empty differ only in the tag they leave, Unknown_Message against
    // Empty_Message; neither touches the time or the raw text pointer.
    message.clear();
    EXPECT_TRUE(message.unknown());
    EXPECT_EQ(records_held(message), 0);
    EXPECT_EQ(message.time(), 12);
    EXPECT_EQ(message.raw_message().get(), text.get());

    message.set_empty();
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(message.unknown());
    EXPECT_EQ(message.type(), Empty_Message);
    EXPECT_EQ(records_held(message), 0);
    EXPECT_EQ(message.time(), 12);
    EXPECT_EQ(message.raw_message().get(), text.get());
}

TEST(SServer_Message, RawTextIsSharedNotCopied) {
    SServer_Message message;
    const ref_count_ptr<std::string> text(new std::string("(hear 1 self x)"));
    message.set_raw_message(text);
    // Setting the same text twice must not add a reference: the count stays at 2, the test's and
    // the holder's.
    message.set_raw_message(text);
    EXPECT_EQ(message.raw_message().get(), text.get());
    EXPECT_EQ(text.use_count(), 2);
}

TEST(SServer_Message, RecordOutlivesTheHolderThatDeliveredIt) {
    ref_count_ptr<const Body_Info> kept;
    {
        SServer_Message message;
        Body_Info* body = new Body_Info;
        body->stamina = 3500;
        message.set_sense_body(ref_count_ptr<const Body_Info>(body));
        kept = message.sense_body();
    }
    // The holder was destroyed at the end of the block, so kept is now the only owner and the
    // stamina written before handing the record over is still readable.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->stamina, 3500);
}

TEST(Information_Records, DefaultsThatAreNotZero) {
    const Seen_Object object;
    // Every known flag must start false, so no measurement of a default object is taken as
    // observed.
    EXPECT_FALSE(object.distance_known || object.direction_known || object.distance_change_known ||
                 object.direction_change_known || object.body_direction_known ||
                 object.face_direction_known);
    EXPECT_TRUE(object.lower_case);

    const Referee_Info referee;
    EXPECT_EQ(referee.player_number, -1);
    EXPECT_EQ(referee.reason, Play_Mode_Reason::Unknown);
    EXPECT_EQ(referee.score, 0);

    const Body_Info body;
    EXPECT_EQ(body.view_width, View_Width::Normal);
    EXPECT_EQ(body.view_quality, View_Quality::High);

    const Server_Response_Info response;
    EXPECT_EQ(response.code, Error_Illegal_Command_Form);
    EXPECT_EQ(response.value1, 0);
    EXPECT_TRUE(response.value2);
    EXPECT_EQ(response.compression_level, 0);

    const Seen_Player player;
    EXPECT_EQ(player.number, -1);
}
