#!/usr/bin/env python3
"""Reads the summary of a real game and fails unless our side played it soundly.

    check_game.py SUMMARY_JSON TEAM [--full] [--goalie-catches]

Always: every one of our processes ended with status 0, no "Unknown format", exception,
sanitizer or assertion line on their error streams, and our self-position error within
bounds. With --full also: the game ran to time_over, holes and clashes within bounds, and the
server rejected none of our datagrams. With --goalie-catches also: our goalkeeper (number 1,
the first of our agents to register, as he does so without a start delay) sent catch at least
once. Prints one line a check and exits 1 on any failure.
"""
import json
import sys

MAX_HOLE_RATE = 0.01
MAX_CLASH_RATE = 0.005
MAX_SELF_ERROR_MEDIAN = 0.3
MAX_SELF_ERROR_P95 = 2.0


def main():
    options = sys.argv[3:]
    if len(sys.argv) < 3 or any(o not in ("--full", "--goalie-catches") for o in options):
        print("usage: check_game.py SUMMARY_JSON TEAM [--full] [--goalie-catches]",
              file=sys.stderr)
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
        holes = counts["holes"] / cycles if cycles else 1.0
        clashes = counts["clashes"] / cycles if cycles else 1.0
        check(cycles > 0 and holes <= MAX_HOLE_RATE,
              "holes %d of %d player-cycles (%.2f %%, at most %.1f %%)"
              % (counts["holes"], cycles, 100 * holes, 100 * MAX_HOLE_RATE))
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
        check(catches > 0, "our goalkeeper sent catch %d times (at least once)" % catches)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
