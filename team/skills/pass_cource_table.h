#pragma once

#include "ref_count_ptr/ref_count_ptr.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Field_Recog_Interface;
class Player_Reference;
class Soccer_Action;

// The ball holder's next move.
enum class Pass_Cource_Kind : int {
    Hold = 0,
    Find_Pass_Receiver = 1,
    Pass = 2,
    Push = 3,
    Shoot = 4,
};

// One teammate's row of the pass-course table.
struct Pass_Cource_Record {
    // Entry j: width in degrees of the course to teammate j, 0 when ruled out; entry 0 unused.
    std::vector<double> player = std::vector<double>(12, 0.0);
    bool goal = false;
    bool push = false;
    double opponent_distance = 0.0;
    double evaluation = 0.0;
};

// The last player of a pass chain: what he does, who he is and how many passes reach him.
struct Pass_Cource_Step {
    Pass_Cource_Kind kind = Pass_Cource_Kind::Hold;
    int player = 0;
    int level = 0;
};

struct Pass_Cource_Result {
    Pass_Cource_Kind kind;
    int player;
    int level;
};

// The own team's pass courses of one world time, with the ball holder's decision among
// shooting, passing, pushing the ball forward and keeping it.
class Pass_Cource_Table {
public:
    Pass_Cource_Table();
    Pass_Cource_Table(const Pass_Cource_Table&) = default;
    Pass_Cource_Table& operator=(const Pass_Cource_Table&) = default;

    virtual double pass_cource_width(const Field_Recog_Interface& field_recog,
                                     const Player_Reference& from, const Player_Reference& to);
    virtual bool can_shoot(const Field_Recog_Interface& field_recog,
                           const Player_Reference& player);
    virtual bool can_push(const Field_Recog_Interface& field_recog, const Player_Reference& player);
    virtual double opponent_distance(const Field_Recog_Interface& field_recog,
                                     const Player_Reference& player);
    // Reads the row's goal, push and opponent_distance, so it runs after they are filled.
    virtual double evaluation(const Field_Recog_Interface& field_recog, int number);
    virtual ~Pass_Cource_Table() = default;

    // The rows by uniform number, built on first need.
    virtual const std::vector<Pass_Cource_Record>& table(const Field_Recog_Interface& field_recog);
    virtual std::pair<Pass_Cource_Kind, int> next_pass(const Field_Recog_Interface& field_recog);
    virtual Pass_Cource_Result result(const Field_Recog_Interface& field_recog);
    // A new action for the next move. The shot, keep, find and pass actions are not in the
    // library yet: those moves give an empty handle, which a queue ignores.
    virtual ref_count_ptr<Soccer_Action> make_action(const Field_Recog_Interface& field_recog);

    // Fills the rows once.
    void build(const Field_Recog_Interface& field_recog);
    // Chooses the chain once; start is the ball holder's uniform number.
    void search(const Field_Recog_Interface& field_recog, int depth, int start);
    // The best value of a chain from player with remaining passes left, and its last player.
    double chain_evaluation(const Field_Recog_Interface& field_recog, int remaining, int player,
                            Pass_Cource_Step& out);

    bool is_built() const { return built; }
    bool is_decided() const { return decided; }

private:
    struct Chain_Memo {
        double value;
        Pass_Cource_Step step;
    };

    bool built = false;
    std::vector<Pass_Cource_Record> rows = std::vector<Pass_Cource_Record>(12);
    bool decided = false;
    Pass_Cource_Kind kind = Pass_Cource_Kind::Hold;
    int chain_end = 0;
    int level = 0;
    int first_receiver = -1;
    // The chain from a player depends only on the fixed rows, the remaining depth and the
    // player, so each is searched once; a course open to every teammate would otherwise cost
    // some ten to the sixth evaluations.
    std::vector<std::array<std::optional<Chain_Memo>, 12>> chain_memo;
};

// The table of the interface's world time, made at the first request of each time (stopped
// steps included) and shared by every caller until a later time asks for its own.
Pass_Cource_Table* pass_cource_table(const Field_Recog_Interface& field_recog);

// Forgets the shared table, so that the next request makes a new one even at the same time:
// for a world that changed without its clock.
void reset_pass_cource_table_cache();
