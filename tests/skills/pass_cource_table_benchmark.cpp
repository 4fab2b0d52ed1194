// Building the pass-course table and deciding the next move, once per cycle as the agent does,
// over a crowded field and over an open one where every course is free; and, for comparison,
// the chain search on the open field without remembering what it found.

#include "skills/pass_cource_table.h"

#include "plain_pass_chain.h"
#include "test_world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Every player of both teams around the ball in our half and the middle.
void crowded(Test_World& world) {
    world.play_mode(Play_Mode::Play_On).defense_lines(-35, 25).goalies(1, 1);
    world.self(9, xy(0, 0)).ball(xy(0.4, 0.1));
    for (int n = 1; n <= 11; ++n) {
        if (n != 9) {
            world.teammate(n, xy(-20 + 4 * n, 12 * std::sin(n)), 0, Degree(0), xy(0.2, 0.1));
        }
        world.opponent(n, xy(-18 + 4 * n, 12 * std::cos(n)), n % 3 == 0 ? -5 : 0);
    }
    world.unknown_opponent(xy(5, 5)).unknown_player(xy(-5, -5));
}

// Our eleven within reach of each other, onside, out of shooting range and away from our
// penalty area, with nobody in the way: all 110 courses are open.
void open(Test_World& world) {
    world.play_mode(Play_Mode::Play_On).defense_lines(-35, 50);
    const auto place = [](int n) { return xy(15 * std::cos(n * 0.57), 15 * std::sin(n * 0.57)); };
    world.self(9, place(9)).ball(place(9) + xy(0.4, 0));
    for (int n = 1; n <= 11; ++n) {
        if (n != 9) {
            world.teammate(n, place(n));
        }
    }
}

// Courses open to a chain between two different players.
int open_courses(const std::vector<Pass_Cource_Record>& rows) {
    int count = 0;
    for (int a = 1; a <= 11; ++a) {
        for (int b = 1; b <= 11; ++b) {
            count += a != b && rows[a].player[b] >= 14.5 ? 1 : 0;
        }
    }
    return count;
}

void build_and_decide(benchmark::State& state, void (*field)(Test_World&)) {
    Test_World world(100);
    field(world);
    const Field_Recog_Interface& interface = world.interface();
    Pass_Cource_Table sample;
    state.counters["open_courses"] = open_courses(sample.table(interface));
    for (auto _ : state) {
        Pass_Cource_Table table;
        benchmark::DoNotOptimize(table.next_pass(interface));
    }
}

void BM_Build_And_Decide_Crowded(benchmark::State& state) { build_and_decide(state, crowded); }
void BM_Build_And_Decide_Open(benchmark::State& state) { build_and_decide(state, open); }

void plain_search(benchmark::State& state, void (*field)(Test_World&)) {
    Test_World world(100);
    field(world);
    Pass_Cource_Table table;
    const std::vector<Pass_Cource_Record>& rows = table.table(world.interface());
    for (auto _ : state) {
        double best = rows[9].evaluation;
        for (int i = 1; i <= 11; ++i) {
            if (i != 9 && rows[9].player[i] >= 14.5) {
                Pass_Cource_Step step;
                best = std::max(best, plain_pass_chain(rows, 5, i, step));
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

void BM_Plain_Chain_Search_Crowded(benchmark::State& state) { plain_search(state, crowded); }
void BM_Plain_Chain_Search_Open(benchmark::State& state) { plain_search(state, open); }

}  // namespace

BENCHMARK(BM_Build_And_Decide_Crowded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build_And_Decide_Open)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain_Chain_Search_Crowded)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain_Chain_Search_Open)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
