#!/usr/bin/env bash
# The real-game stage: plays our whole side on the real soccer server against the scripted side
# and fails unless it plays soundly (check_game.py says what is checked).
#   1. the release programs, one 600-cycle half, every check;
#   2. the sanitizer build's programs (build/test, made by ./test.sh), 300 cycles, only the
#      exit statuses, the error streams and the self-position error;
#   3. the release programs as a goalkeeper, one sweeper and nine players of the test strategy,
#      300 cycles, every check;
#   4. the release programs as a goalkeeper and ten players of the flat line, 300 cycles, every
#      check.
# Skipped, with one line, where the server's folder beside the project is absent (a worktree
# elsewhere names it in SOCCER_SERVER_DIR).
#
#   tests/real_game/run.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
server_dir=${SOCCER_SERVER_DIR:-"$root/../shared/soccer-server"}
if [ ! -d "$server_dir" ]; then
    echo "real-game stage skipped: no soccer server at $server_dir"
    exit 0
fi
out=${1:-$(mktemp -d /tmp/real_game.XXXXXX)}
mkdir -p "$out"
team=Tolvane
cd "$root"

server=$("$server_dir/build.sh" | tail -1)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSOCCER_BUILD_TESTS=OFF > /dev/null
cmake --build build/release --parallel "$(nproc)" > /dev/null
if [ ! -x build/test/bin/player ]; then
    echo "real-game stage: build/test/bin/player is missing; run ./test.sh first" >&2
    exit 1
fi

status=0
# play NAME BIN HALF_TIME CHECKS [AGENT...]: the agents (COUNT*COMMAND, without the connection
# options) default to a goalkeeper and ten field players of the default strategy.
play() {
    local name=$1 bin=$2 half_time=$3 checks=$4
    shift 4
    local agents=("$@")
    if [ ${#agents[@]} -eq 0 ]; then
        agents=("$bin/player --goalie" "10*$bin/player")
    fi
    local args="-h {host} -p {port} -t {team} -d -P {debug_port}"
    local agent_options=()
    for agent in "${agents[@]}"; do
        agent_options+=(--left-agent "$agent $args")
    done
    echo "== real game: $name"
    python3 "$server_dir/realgame.py" --server "$server" --out "$out/$name" \
        --half-time "$half_time" --left-team "$team" "${agent_options[@]}" \
        --right-start "python3 $server_dir/fake_team.py --all" > "$out/$name.log" 2>&1 ||
        { echo "realgame.py failed; its log: $out/$name.log"; tail -20 "$out/$name.log"; }
    if [ ! -f "$out/$name/summary.json" ]; then
        echo "FAIL no summary of the game in $out/$name"
        status=1
        return
    fi
    python3 "$root/tests/real_game/check_game.py" "$out/$name/summary.json" "$team" $checks ||
        status=1
}

play release build/release/bin 60 --full
play sanitizers build/test/bin 30 ""
play sweeper-and-test build/release/bin 30 --full "build/release/bin/player --goalie" \
    "build/release/bin/player -R Sweeper" "9*build/release/bin/player -R test"
play flat-line build/release/bin 30 --full "build/release/bin/player --goalie" \
    "10*build/release/bin/player -R flat-10"
if [ "$status" -ne 0 ]; then
    echo "real-game stage failed; logs in $out"
fi
exit "$status"
