#pragma once

#include "field_recog/field_recog_abstract.h"
#include "field_recog/field_recog_interface.h"

#include "d2_vector/d2_vector.h"
#include "ref_count_ptr/ref_count_ptr.h"
#include "soccer_basic_lib/sserver_param.h"

#include <cstddef>
#include <string>
#include <vector>

// One cycle's view of what the agent believes and intends, in the debug server's text format
// (version 2), with a reader of that format.
class Client_Debug_View {
public:
    using Snapshot = Field_Recog_Abstract::Field_Recog_Snapshot;

    // Texts from this size on do not fit the debug server's datagram area.
    static constexpr std::size_t MAX_TEXT_SIZE = 65536;

    explicit Client_Debug_View(const SServer_Param& params);

    void set_snapshot(const ref_count_ptr<const Snapshot>& new_snapshot);
    ref_count_ptr<const Snapshot> snapshot() const { return held_snapshot; }

    void set_target_teammate(int number) { items.set_target_teammate(number); }
    bool has_target_teammate() const { return items.has_target_teammate(); }
    int target_teammate() const { return items.target_teammate(); }
    void set_target_point(const D2_Vector& point) { items.set_target_point(point); }
    bool has_target_point() const { return items.has_target_point(); }
    D2_Vector target_point() const { return items.target_point(); }
    void set_message(const std::string& text) { items.set_message(text); }
    bool has_message() const { return items.has_message(); }
    std::string message() const { return items.message(); }
    void add_line(const D2_Vector& from, const D2_Vector& to) { items.add_line(from, to); }
    std::vector<Debug_View_Line> lines() const { return items.lines(); }
    Debug_Items& debug_items() { return items; }

    // The comments that the reader found; the writer writes estimate ages in their place.
    const std::string& ball_comment() const { return ball_comment_text; }
    const std::string& teammate_comment(int num) const;
    const std::string& opponent_comment(int num) const;
    const std::string& unknown_teammate_comment(unsigned indx) const;
    const std::string& unknown_opponent_comment(unsigned indx) const;
    const std::string& unknown_player_comment(unsigned indx) const;

    // False, with out empty, without a snapshot, without our field side or when the text
    // would not fit MAX_TEXT_SIZE.
    bool serialize(std::string& out) const;

    // On success the view holds a new snapshot and the comments built from the text, and the
    // text's debug items are added; on failure the view is left as it was.
    bool parse(const std::string& text);
    bool parse_version_2(const std::string& text);

private:
    void write(std::string& out) const;

    ref_count_ptr<const Snapshot> held_snapshot;
    const SServer_Param* params;
    std::string ball_comment_text;
    std::vector<std::string> teammate_comments;
    std::vector<std::string> opponent_comments;
    std::vector<std::string> ut_comment;
    std::vector<std::string> uo_comment;
    std::vector<std::string> u_comment;
    Debug_Items items;
};
