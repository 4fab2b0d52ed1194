#!/usr/bin/env bash
# The real-game stage: plays our whole side on the real soccer server against the scripted side
# and fails unless it plays soundly (check_game.py says what is checked).
#   1. the release programs, one 600-cycle half, every check;
#   2. the sanitizer build's programs (build/test, made by ./test.sh), 300 cycles, only the
#      exit statuses, the error streams and the self-position error;
#   3. the release programs against a striker who chases the ball and kicks it at our goal,
#      one 600-cycle half, every check, and our goalkeeper must have sent catch.
# Skipped, with one line, where the server's folder beside the project is absent.
#
#   tests/real_game/run.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
server_dir="$root/../shared/soccer-server"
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
play() {
    local name=$1 bin=$2 half_time=$3 checks=$4 right=$5
    shift 5
    local args="-h {host} -p {port} -t {team} -d -P {debug_port}"
    echo "== real game: $name"
    python3 "$server_dir/realgame.py" --server "$server" --out "$out/$name" \
        --half-time "$half_time" --left-team "$team" \
        --left-agent "$bin/goalie $args" \
        --left-agent "10*$bin/player $args" \
        --right-start "$right" "$@" > "$out/$name.log" 2>&1 ||
        { echo "realgame.py failed; its log: $out/$name.log"; tail -20 "$out/$name.log"; }
    if [ ! -f "$out/$name/summary.json" ]; then
        echo "FAIL no summary of the game in $out/$name"
        status=1
        return
    fi
    python3 "$root/tests/real_game/check_game.py" "$out/$name/summary.json" "$team" $checks ||
        status=1
}

fake="python3 $server_dir/fake_team.py --all"
play release build/release/bin 60 --full "$fake"
play sanitizers build/test/bin 30 "" "$fake"
# The striker, their number 9, follows the ball in the full state.
play striker build/release/bin 60 "--full --goalie-catches" "$fake --striker 9" \
    --server-opt server::fullstate_r=true
if [ "$status" -ne 0 ]; then
    echo "real-game stage failed; logs in $out"
fi
exit "$status"
