#!/usr/bin/env bash
# Starts a whole side against a soccer server: the goalie program in goal and ten field players,
# and the online coach with -c. First configures and builds the release programs every time (a
# build with nothing changed does nothing; a second script waits for the first one's build and
# says so); the build needs cmake, g++, make and flock.
#
#   ./start.sh [-h host] [-p port] [-t team] [-c] [-b bin_dir]
#
# Defaults: localhost, port 6000, team "Tolvane"; -b runs the programs already built in bin_dir
# (named from the folder the script is called in) instead of building the release ones. Says
# once the side has registered; ends with status 1 and one line when it cannot register. Ctrl-C
# says goodbye to the server for every player and ends them all.
set -euo pipefail
# With CDPATH set, cd also prints the folder it found.
unset CDPATH

root=$(cd "$(dirname "$0")" && pwd)
host=localhost
port=6000
team=Tolvane
coach=false
bin=

say() { echo "start.sh: $*"; }
fail() {
    echo "start.sh: $*" >&2
    exit 1
}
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

# What the server takes in "(init TEAM)": 1 to 15 of these characters, compared byte by byte.
team_name_taken() {
    local LC_ALL=C
    local pattern='^[]A-Za-z0-9+,./:;<=>?@[\^_-]{1,15}$'
    [[ $1 =~ $pattern ]]
}
team_name_taken "$team" ||
    fail "the server takes no team name \"$team\": 1 to 15 letters, digits or + , - . / : ; < = > ? @ [ \\ ] ^ _"
[ -n "$host" ] || fail "no server host given"
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    fail "bad server port \"$port\": a number from 1 to 65535"
fi
# The server takes online coaches on the port after the trainer's, two above the players'.
last_port=$port
if [ "$coach" = true ]; then
    last_port=$((10#$port + 2))
    [ "$last_port" -le 65535 ] || fail "bad server port \"$port\" with -c: at most 65533"
fi

if [ -n "$bin" ]; then
    [ -d "$bin" ] || fail "no folder $bin"
else
    missing=()
    for tool in cmake g++ make flock; do
        command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "cannot build the release programs without ${missing[*]}; install them (Debian packages cmake, g++, make, util-linux) or give -b bin_dir"
    # One build at a time: two scripts started together share the build folder.
    build="$root/build/release"
    log="$build/build.log"
    mkdir -p "$build"
    exec 9> "$build/start.lock"
    if ! flock -n 9; then
        say "waiting for the build of another start.sh ..."
        flock 9
    fi
    say "building the release programs in build/release ..."
    if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSOCCER_BUILD_TESTS=OFF &&
        cmake --build "$build" --parallel "$(nproc)"; } > "$log" 2>&1; then
        echo "start.sh: the build failed; the end of build/release/build.log:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    exec 9>&-
    bin="$build/bin"
fi
programs=(goalie player)
for program in "${programs[@]}"; do
    [ -f "$bin/$program" ] && [ -x "$bin/$program" ] || fail "no $program program in $bin"
done

pids=()
labels=()
ports=()
statuses=()
stop() {
    # SIGINT makes each agent say goodbye to the server before it ends.
    for pid in "${pids[@]}"; do kill -INT "$pid" 2> /dev/null || true; done
    wait
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM

# Starts an agent in the background; label and port name it in the line that says it failed.
start_agent() {
    labels+=("$1")
    ports+=("$2")
    shift 2
    "$@" &
    pids+=($!)
    statuses+=("")
}

# Notes the status of every agent that has ended. One that ended with an error while the side
# registers could not register: then the rest are stopped and the script ends.
check_agents() {
    local i
    for i in "${!pids[@]}"; do
        if [ -z "${statuses[i]}" ] && ! kill -0 "${pids[i]}" 2> /dev/null; then
            statuses[i]=0
            wait "${pids[i]}" || statuses[i]=$?
            if [ "${statuses[i]}" -ne 0 ]; then
                stop
                fail "${labels[i]} could not register with the soccer server at $host:${ports[i]}"
            fi
        fi
    done
}

common=(--host "$host" --port "$port" --team-name "$team")
start_agent "team $team" "$port" "$bin/goalie" "${common[@]}"
# One at a time: the goalkeeper registers first, as number 1.
for _ in $(seq 2 11); do
    sleep 0.2
    check_agents
    start_agent "team $team" "$port" "$bin/player" "${common[@]}"
done
registered="11 players with $host:$port"
if [ "$coach" = true ]; then
    sleep 0.2
    check_agents
    start_agent "the online coach of team $team" "$last_port" \
        "$bin/player" --host "$host" --port "$last_port" --team-name "$team" --online-coach
    registered+=" and the online coach with $host:$last_port"
fi

# An agent that gets no answer gives up after two attempts of 5 s, 1 s apart, which start
# within 0.3 s: one that still runs 12 s after the last start has registered.
deadline=$((SECONDS + 13))
while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
    check_agents
done
say "team $team registered $registered"

status=0
for i in "${!pids[@]}"; do
    if [ -z "${statuses[i]}" ]; then
        statuses[i]=0
        wait "${pids[i]}" || statuses[i]=$?
    fi
    [ "${statuses[i]}" -eq 0 ] || status=1
done
exit "$status"
