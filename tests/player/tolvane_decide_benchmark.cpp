// One decision of the default strategy, neck turn included, once per cycle as the agent makes
// it: a new cycle each time (so that the per-cycle pass-course table and interception searches
// are made afresh) over a crowded field, with the ball at our feet and away from it. Besides
// the mean, each run reports the 99th percentile of the single decisions (p99_us).

#include "field_recog/field_recog_interface.h"
#include "player/tolvane.h"
#include "skills/get_ball_fragment.h"

#include "test_world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Every player of both teams around the ball in our half and the middle; we (#9) at self_at.
void crowded(Test_World& world, const D2_Vector& self_at, const D2_Vector& ball_at) {
    world.side(1).play_mode(Play_Mode::Play_On).defense_lines(-35, 25).goalies(1, 1);
    world.self(9, self_at, Degree(0), 6000).ball(ball_at, xy(0.3, 0.1));
    for (int n = 1; n <= 11; ++n) {
        if (n != 9) {
            world.teammate(n, xy(-20 + 4 * n, 12 * std::sin(n)), 0, Degree(0), xy(0.2, 0.1));
        }
        world.opponent(n, xy(-18 + 4 * n, 12 * std::cos(n)), n % 3 == 0 ? -5 : 0);
    }
    world.unknown_opponent(xy(5, 5)).unknown_player(xy(-5, -5));
}

void decide(benchmark::State& state, const D2_Vector& self_at, const D2_Vector& ball_at) {
    Test_World world(100);
    crowded(world, self_at, ball_at);
    const Field_Recog_Interface& interface = world.interface();
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        world.next_cycle();
        reset_get_ball_caches();
        Act_Tolvane player(interface, "");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(player.action());
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[(micros.size() * 99) / 100];
    }
}

void BM_Decide_Crowded_With_Ball(benchmark::State& state) { decide(state, xy(0, 0), xy(0.4, 0.1)); }
void BM_Decide_Crowded_Off_Ball(benchmark::State& state) { decide(state, xy(-10, -6), xy(6, 3)); }

}  // namespace

BENCHMARK(BM_Decide_Crowded_With_Ball)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decide_Crowded_Off_Ball)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
