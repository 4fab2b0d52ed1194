#!/usr/bin/env bash
# The real-game stage: plays our side on the real soccer server against a scripted side and a
# real team, and fails unless it plays soundly (check_game.py says what is checked).
#   1. `player --goalie` and ten `player`, release build, one 600-cycle half, every check;
#   2. `goalie` and ten `player` of the sanitizer build (build/test, made by ./test.sh), 300
#      cycles, only the exit statuses, the error streams and the self-position error;
#   3. `player --goalie` and ten `player -R flat-10`, release build, 300 cycles, every check;
#   4. a goalkeeper, one `player -R Sweeper` and nine `player -R test`, 300 cycles;
#   5. `goalie` and ten `player` against a striker who chases the ball and kicks it at our goal,
#      one 600-cycle half; the shots, our goalkeeper's catches and the goals conceded are
#      reported (also in game 6);
#   6. `goalie`, four `df_player` and six `player` against the same striker, 600 cycles;
#   7. eleven `player -R 11-goalies`, 300 cycles;
# then against a real team that plays the ball (../shared/opponent; skipped, with one line,
# where that folder is absent, OPPONENT_DIR names it elsewhere), reporting the score, our
# kicks, tackles and catches and the restarts we took or left to a drop ball:
#   8. `goalie`, ten `player` and the online coach, release build, a 1000-cycle half, every
#      check;
#   9. the same side on the right, where every coordinate is mirrored, 300 cycles;
#  10. `goalie` and ten `player` of the sanitizer build, 300 cycles, judged as game 2.
# Every role may stand still without a body command by design: the goalkeeper, the sweeper and
# the eleven goalkeepers once they face the ball, and a field player at his place who already
# faces what he looks at (for the length of a restart that the scripted side leaves untaken,
# say). So a silent cycle counts as a hole only where the player sent no debug view of that
# cycle either, that is where he missed it (check_game.py --may-wait all).
# The server allows backward dashes, as our programs assume (the current server's default
# raises a negative dash power to 0, a dash that moves nobody).
# Skipped, with one line, where the server's folder beside the project is absent (a worktree
# elsewhere names it in SOCCER_SERVER_DIR).
#
#   tests/real_game/run.sh [OUT_DIR]     OUT_DIR: new or empty (default a new /tmp/real_game.*)
set -euo pipefail
unset CDPATH
root=$(cd "$(dirname "$0")/../.." && pwd)
server_dir=${SOCCER_SERVER_DIR:-"$root/../shared/soccer-server"}
if [ ! -d "$server_dir" ]; then
    echo "real-game stage skipped: no soccer server at $server_dir"
    exit 0
fi
out=${1:-$(mktemp -d /tmp/real_game.XXXXXX)}
mkdir -p "$out"
# The harness refuses a game folder that is there already, and the summary left in it by an
# earlier run would be judged again.
if [ -n "$(ls -A "$out")" ]; then
    echo "real-game stage: $out is not empty; give a new or empty folder" >&2
    exit 1
fi
# Named from the caller's folder, not the project's, which the stage moves to.
out=$(cd "$out" && pwd)
echo "real-game stage: logs in $out"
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
# play NAME HALF_TIME OTHER_START [REALGAME_OPTION...]: our side is the agents in "agents"
# (COUNT*COMMAND; the connection options are added to those that give none), on the side in
# "our_side" (left unless set; on the right the other side starts first), judged with the
# options in "checks".
play() {
    local name=$1 half_time=$2 other=$3
    shift 3
    local side=${our_side:-left} other_side=right
    [ "$side" = left ] || other_side=left
    local args="-h {host} -p {port} -t {team} -d -P {debug_port}"
    local agent_options=()
    for agent in "${agents[@]}"; do
        case $agent in
            *"{host}"*) agent_options+=(--$side-agent "$agent") ;;
            *) agent_options+=(--$side-agent "$agent $args") ;;
        esac
    done
    echo "== real game: $name"
    python3 "$server_dir/realgame.py" --server "$server" --out "$out/$name" \
        --half-time "$half_time" --$side-team "$team" "${agent_options[@]}" \
        --$other_side-start "$other" --server-opt server::min_dash_power=-100 "$@" \
        > "$out/$name.log" 2>&1 ||
        { echo "realgame.py failed; its log: $out/$name.log"; tail -20 "$out/$name.log"; }
    if [ ! -f "$out/$name/summary.json" ]; then
        echo "FAIL no summary of the game in $out/$name"
        status=1
        return
    fi
    python3 "$root/tests/real_game/check_game.py" "$out/$name/summary.json" "$team" \
        "${checks[@]}" || status=1
}

release=build/release/bin
sanitized=build/test/bin
fake="python3 $server_dir/fake_team.py --all"
agents=("$release/player --goalie" "10*$release/player")
checks=(--full --may-wait all)
play release 60 "$fake"
agents=("$sanitized/goalie" "10*$sanitized/player")
checks=()
play sanitizers 30 "$fake"
agents=("$release/player --goalie" "10*$release/player -R flat-10")
checks=(--full --may-wait all)
play flat-line 30 "$fake"
agents=("$release/player --goalie" "$release/player -R Sweeper" "9*$release/player -R test")
checks=(--full --may-wait all)
play sweeper-and-test 30 "$fake"
# The striker, their number 9, follows the ball in the full state.
striker=("$fake --striker 9" --server-opt server::fullstate_r=true)
agents=("$release/goalie" "10*$release/player")
checks=(--full --goalie-catches --may-wait all)
play striker 60 "${striker[@]}"
agents=("$release/goalie" "4*$release/df_player" "6*$release/player")
checks=(--full --goalie-catches --may-wait all)
play defenders 60 "${striker[@]}"
agents=("11*$release/player -R 11-goalies")
checks=(--full --may-wait all)
play eleven-goalies 30 "$fake"

# A real team that plays the ball; skipped where its folder is absent.
opponent_dir=${OPPONENT_DIR:-"$root/../shared/opponent"}
if [ ! -d "$opponent_dir" ]; then
    echo "games against the opponent skipped: no opponent at $opponent_dir"
else
    opponent="bash $("$opponent_dir/build.sh" | tail -1)"
    coach="$release/player -c -h {host} -p \$((PORT+2)) -t {team}"
    agents=("$release/goalie" "10*$release/player" "$coach")
    checks=(--full --may-wait all --play-report)
    play opponent 100 "$opponent"
    our_side=right
    play opponent-right 30 "$opponent"
    our_side=left
    agents=("$sanitized/goalie" "10*$sanitized/player")
    checks=(--play-report)
    play opponent-sanitizers 30 "$opponent"
fi
if [ "$status" -ne 0 ]; then
    echo "real-game stage failed; logs in $out"
fi
exit "$status"
