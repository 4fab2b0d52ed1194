#!/usr/bin/env bash
# Starts a whole side against a soccer server: one goalkeeper and ten field players, and the
# online coach with -c. Builds the release programs first when they are missing or out of date.
#
#   ./start.sh [-h host] [-p port] [-t team] [-c] [-b bin_dir]
#
# Defaults: localhost, port 6000, team "Tolvane"; -b runs the programs already built in
# bin_dir instead of building the release ones. Ctrl-C says goodbye to the server for every
# player and ends them all.
set -euo pipefail

cd "$(dirname "$0")"
host=localhost
port=6000
team=Tolvane
coach=false
bin=
usage() {
    echo "usage: $0 [-h host] [-p port] [-t team] [-c] [-b bin_dir]" >&2
    exit 1
}
while getopts "h:p:t:cb:" option; do
    case "$option" in
        h) host="$OPTARG" ;;
        p) port="$OPTARG" ;;
        t) team="$OPTARG" ;;
        c) coach=true ;;
        b) bin="$OPTARG" ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || usage

if [ -z "$bin" ]; then
    build=build/release
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOCCER_BUILD_TESTS=OFF > /dev/null
    cmake --build "$build" --parallel "$(nproc)" > /dev/null
    bin="$build/bin"
fi

pids=()
stop() {
    # SIGINT makes each agent say goodbye to the server before it ends.
    for pid in "${pids[@]}"; do kill -INT "$pid" 2> /dev/null || true; done
    wait
}
trap stop INT TERM

common=(--host "$host" --port "$port" --team-name "$team")
if [ -x "$bin/goalie" ]; then
    "$bin/goalie" "${common[@]}" & pids+=($!)
else
    "$bin/player" "${common[@]}" --goalie & pids+=($!)
fi
# One at a time, so that the uniform numbers follow the start order.
sleep 0.2
for _ in $(seq 2 11); do
    "$bin/player" "${common[@]}" & pids+=($!)
    sleep 0.2
done
if [ "$coach" = true ]; then
    # The server takes online coaches on the port after the trainer's, two above the players'.
    "$bin/player" --host "$host" --port "$((port + 2))" --team-name "$team" --online-coach &
    pids+=($!)
fi
wait
