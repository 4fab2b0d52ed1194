#!/usr/bin/env python3
"""Reads the summary of a real game and fails unless our side played it soundly.

    check_game.py SUMMARY_JSON TEAM [--full] [--goalie-catches] [--play-report]
                  [--may-wait WHO]

Always: every one of our processes ended with status 0, no "Unknown format", exception,
sanitizer or assertion line on their error streams, and our self-position error within
bounds. With --full also: the game ran to time_over, holes and clashes within bounds, and the
server rejected none of our datagrams. With --goalie-catches also: how often our goalkeeper
(number 1, the first of our agents to register, as he does so without a start delay) sent
catch; reported, not judged, as it takes a shot into his penalty area. With --play-report
also, reported and never judged (against a team that plays the ball): the score, our kick and
tackle commands, our goalkeeper's catches (the referee's calls) and catch commands, and our
restarts: how many we had, took (play on followed), and left to end in a drop ball; the
referee's calls against us (faults, offsides, cards) and the kick and catch commands we sent
while the clock stood still (by the referee's word in force).

--may-wait names players who stand still without a body command by design (facing the ball
once they face it, waiting for the opponents' restart): their silent cycles are reported, and
count as holes only where the player sent no debug view of that cycle either, that is where
he missed the cycle instead of waiting in it. WHO is "goalie" (the player who registered as
goalkeeper), "all", or a command such as "(move -50.5 -1.75)" that only that player sends.
Prints one line a check and exits 1 on any failure.
"""
import csv
import json
import os
import re
import sys

MAX_HOLE_RATE = 0.01
MAX_CLASH_RATE = 0.005
MAX_SELF_ERROR_MEDIAN = 0.3
MAX_SELF_ERROR_P95 = 2.0


def waiting_players(game_log, team, who):
    """The uniform numbers (as texts) that the server's text log shows to be WHO."""
    players = set()
    received = re.compile(r"\d+,\d+\tRecv %s_(\d+): (.*)" % re.escape(team))
    with open(game_log, errors="replace") as f:
        for line in f:
            m = received.match(line)
            if not m:
                continue
            text = m.group(2)
            if who == "goalie":
                found = text.startswith("(init ") and "(goalie)" in text
            else:
                found = who == "all" or who in text
            if found:
                players.add(m.group(1))
    return players


def cycle_set(ranges):
    """The cycles of a text such as "1-13,228-303"."""
    cycles = set()
    for part in filter(None, ranges.split(",")):
        first, _, last = part.partition("-")
        cycles.update(range(int(first), int(last or first) + 1))
    return cycles


def decided_cycles(compare_csv, side_letter):
    """For each uniform number (as text) of the side, the cycles of its debug views."""
    views = {}
    with open(compare_csv) as f:
        for row in csv.DictReader(f):
            if row["side"] == side_letter:
                views.setdefault(row["unum"], set()).add(int(row["time"]))
    return views


def shots_at_our_goal(out, opponents, sign):
    """How often the opponents kicked the ball (kicks of one player less than three cycles
    apart count once), and how many of those balls were in our penalty area within 40 cycles
    (from the server's positions; sign is 1 when our goal is at x = -52.5)."""
    kicks = set()
    received = re.compile(r"(\d+),\d+\tRecv %s_(\d+): \(kick " % re.escape(opponents))
    with open(os.path.join(out, "game.rcl"), errors="replace") as f:
        for line in f:
            m = received.match(line)
            if m:
                kicks.add((int(m.group(2)), int(m.group(1))))
    shots = sorted(t for u, t in kicks if (u, t - 1) not in kicks and (u, t - 2) not in kicks)
    ball = {}
    with open(os.path.join(out, "positions.csv")) as f:
        for row in csv.DictReader(f):
            if row["object"] == "ball" and row["step_in_time"] == "0":
                ball[int(row["time"])] = (sign * float(row["x"]), float(row["y"]))
    into_area = sum(1 for t in shots
                    if any(t + d in ball and ball[t + d][0] < -36 and abs(ball[t + d][1]) < 20.16
                           for d in range(40)))
    return len(shots), into_area

RESTARTS = ("kick_off", "kick_in", "free_kick", "indirect_free_kick", "corner_kick", "goal_kick")


def restarts(game_log, letter):
    """Our restarts in the server's game log: how many, of each kind, were followed by play
    on (taken) and by a drop ball (left untaken until the referee dropped the ball)."""
    modes = []
    with open(game_log, errors="replace") as f:
        for line in f:
            if line.startswith("(playmode "):
                modes.append(line.split()[2].rstrip(")"))
    ours = set(kind + "_" + letter for kind in RESTARTS)
    had, taken, dropped = {}, 0, {}
    for mode, following in zip(modes, modes[1:] + [None]):
        if mode not in ours:
            continue
        kind = mode[:-2]
        had[kind] = had.get(kind, 0) + 1
        if following == "play_on":
            taken += 1
        elif following == "drop_ball":
            dropped[kind] = dropped.get(kind, 0) + 1
    return had, taken, dropped


# The referee's words for a fault; the letter after them names the side that committed it.
FAULTS = ("catch_fault", "back_pass", "free_kick_fault", "offside", "foul_charge", "foul_push",
          "foul_multiple_attack", "foul_ballout", "illegal_defense", "yellow_card", "red_card")
TEXT_LINE = re.compile(r"(\d+),(\d+)\t(.*)")


def calls_and_stopped_commands(text_log, team, letter):
    """From the server's text log: the referee's calls against the side of the letter, by
    kind, and our kick and catch commands in steps where the clock stood still (the log's
    second number counts those steps), by the referee's word in force."""
    calls, stopped = {}, {"kick": {}, "catch": {}}
    call = re.compile(r"\(referee (%s)_%s(_\d+)?\)$" % ("|".join(FAULTS), letter))
    sent = re.compile(r"Recv %s_\d+: \((kick|catch) " % re.escape(team))
    mode = "before_kick_off"
    with open(text_log, errors="replace") as f:
        for line in f:
            m = TEXT_LINE.match(line.rstrip("\n"))
            if not m:
                continue
            text = m.group(3).rstrip("\0 ")
            if text.startswith("(referee "):
                word = text[len("(referee "):-1]
                # A card comes with the foul, whose stoppage goes on.
                if not word.startswith(("yellow_card", "red_card")):
                    mode = word
                found = call.match(text)
                if found:
                    calls[found.group(1)] = calls.get(found.group(1), 0) + 1
                continue
            found = sent.match(text)
            if found and m.group(2) != "0":
                counts = stopped[found.group(1)]
                counts[mode] = counts.get(mode, 0) + 1
    return calls, stopped


def by_kind(counts):
    return ", ".join("%s %d" % k for k in sorted(counts.items()))


def main():
    args = sys.argv[3:]
    options, may_wait = [], None
    while args:
        if args[0] == "--may-wait" and len(args) > 1:
            may_wait = args[1]
            args = args[2:]
        else:
            options.append(args.pop(0))
    if len(sys.argv) < 3 or any(o not in ("--full", "--goalie-catches", "--play-report")
                                      for o in options):
        print("usage: check_game.py SUMMARY_JSON TEAM [--full] [--goalie-catches]"
              " [--play-report] [--may-wait WHO]", file=sys.stderr)
        return 2
    with open(sys.argv[1]) as f:
        summary = json.load(f)
    team = sys.argv[2]
    full = "--full" in options
    failures = []

    def check(ok, text):
        print(("ok   " if ok else "FAIL ") + text)
        if not ok:
            failures.append(text)

    teams = summary["game_log"]["teams"]
    side = "left" if teams.get("left") == team else "right"
    # The processes the harness started; descendants (such as the leak checker's tracer of a
    # sanitizer build) have no status of their own.
    ours = [p for p in summary["processes"]
            if p.get("side") == side and p.get("kind") in ("agent", "start")]
    check(len(ours) > 0 and all(p.get("exit") == 0 for p in ours),
          "our %d processes ended with status 0: %s"
          % (len(ours), ", ".join("%s %s" % (p["name"], p.get("exit_text")) for p in ours)))

    bad_kinds = ["unknown_format", "exception", "addresssanitizer", "runtime_error",
                 "other_sanitizer", "assertion"]
    bad = {}
    for name, counts in summary["agents"]["files"].items():
        if name.startswith(side + "-"):
            for kind in bad_kinds:
                if counts.get(kind, 0):
                    bad[name + " " + kind] = counts[kind]
    check(not bad, "no unknown-format, exception, sanitizer or assertion lines %s"
          % (bad if bad else ""))

    error = summary["debug_view"]["by_side"].get(side, {}).get("self_position_error") \
        or summary["debug_view"]["self_position_error"]
    check(error["n"] > 0 and error["median"] <= MAX_SELF_ERROR_MEDIAN
          and error["p95"] <= MAX_SELF_ERROR_P95,
          "self-position error over %d views: median %s m (at most %s), p95 %s m (at most %s)"
          % (error["n"], error["median"], MAX_SELF_ERROR_MEDIAN, error["p95"], MAX_SELF_ERROR_P95))

    if full:
        mode = summary["game_log"]["final_playmode"]
        check(mode == "time_over" and not summary["run"]["timed_out"],
              "the game ran to time_over (last play mode %s)" % mode)
        counts = summary["text_log"]["teams"][team]
        cycles = counts["cycles"]
        judged = counts["holes"]
        if may_wait:
            # A waiting player's silent cycle counts as a hole only when he sent no debug view
            # of it either: each view carries the cycle its agent decided in, so a cycle
            # without one was missed, not waited.
            out = os.path.dirname(os.path.abspath(sys.argv[1]))
            waiting = sorted(waiting_players(os.path.join(out, "game.rcl"), team, may_wait),
                             key=int)
            players = counts.get("players", {})
            views = decided_cycles(os.path.join(out, "debug_compare.csv"), side[0])
            notes = []
            for u in waiting:
                silent = cycle_set(players.get(u, {}).get("hole_cycles", ""))
                missed = sorted(silent - views.get(u, set()))
                judged -= len(silent) - len(missed)
                if not silent:
                    continue
                notes.append("#%s %d silent cycles%s" % (
                    u, len(silent), ", %d of them without a view %s" % (len(missed), missed[:10])
                    if missed else ""))
            print("info waiting by design (%s): %s" % (may_wait, "; ".join(notes)
                                                       or "no silent cycle"))
        holes = judged / cycles if cycles else 1.0
        clashes = counts["clashes"] / cycles if cycles else 1.0
        check(cycles > 0 and holes <= MAX_HOLE_RATE,
              "holes %d of %d player-cycles (%.2f %%, at most %.1f %%)%s"
              % (judged, cycles, 100 * holes, 100 * MAX_HOLE_RATE,
                 ", the waiting players' only where they missed the cycle" if may_wait else ""))
        check(cycles > 0 and clashes <= MAX_CLASH_RATE,
              "clashes %d of %d player-cycles (%.2f %%, at most %.1f %%)"
              % (counts["clashes"], cycles, 100 * clashes, 100 * MAX_CLASH_RATE))
        check(counts["rejected_datagrams"] == 0,
              "rejected datagrams: %d" % counts["rejected_datagrams"])
        score = summary["game_log"]["score"]
        print("score: %s %s - %s %s" % (teams.get("left"), score["left"], score["right"],
                                        teams.get("right")))
    if "--goalie-catches" in options:
        goalie = summary["text_log"]["teams"].get(team, {}).get("players", {}).get("1", {})
        catches = goalie.get("body_kinds", {}).get("catch", 0)
        shots, into_area = shots_at_our_goal(os.path.dirname(os.path.abspath(sys.argv[1])),
                                             teams.get("right" if side == "left" else "left"),
                                             1 if side == "left" else -1)
        print("info the opponents shot %d times, %d of them into our penalty area; our "
              "goalkeeper sent catch %d times; goals conceded %d"
              % (shots, into_area, catches,
                 summary["game_log"]["score"]["right" if side == "left" else "left"]))
    if "--play-report" in options:
        out = os.path.dirname(os.path.abspath(sys.argv[1]))
        kinds = {}
        for player in summary["text_log"]["teams"].get(team, {}).get("players", {}).values():
            for kind, n in player.get("body_kinds", {}).items():
                kinds[kind] = kinds.get(kind, 0) + n
        had, taken, dropped = restarts(os.path.join(out, "game.rcg"), side[0])
        with open(os.path.join(out, "game.rcl"), errors="replace") as f:
            caught = sum(1 for line in f
                         if line.rstrip().endswith("(referee goalie_catch_ball_%s)" % side[0]))
        score = summary["game_log"]["score"]
        print("info %s on the %s: score %s - %s; our kicks %d, tackles %d, catches %d (of %d "
              "catch commands); our restarts %d (%s), taken %d, ended in a drop ball %d%s"
              % (team, side, score[side], score["right" if side == "left" else "left"],
                 kinds.get("kick", 0), kinds.get("tackle", 0), caught, kinds.get("catch", 0),
                 sum(had.values()), ", ".join("%s %d" % k for k in sorted(had.items())),
                 taken, sum(dropped.values()),
                 " (%s)" % ", ".join("%s %d" % k for k in sorted(dropped.items()))
                 if dropped else ""))
        calls, stopped = calls_and_stopped_commands(os.path.join(out, "game.rcl"), team, side[0])
        print("info calls against %s: %d%s; sent while the clock stood still: kicks %d%s, "
              "catches %d%s"
              % (team, sum(calls.values()), " (%s)" % by_kind(calls) if calls else "",
                 sum(stopped["kick"].values()),
                 " (%s)" % by_kind(stopped["kick"]) if stopped["kick"] else "",
                 sum(stopped["catch"].values()),
                 " (%s)" % by_kind(stopped["catch"]) if stopped["catch"] else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
