"""The shared tail of the window's latency benchmarks: the run count from
the command line, and one line of median, min and max per measure."""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from e2e_support import wait_until  # noqa: E402


def run_count(default=5):
    return int(sys.argv[2]) if len(sys.argv) > 2 else default


def report(names, runs):
    """`runs` holds one tuple of seconds per run, in the order of `names`."""
    width = max(len(n) for n in names) + 2
    for i, name in enumerate(names):
        ms = [r[i] * 1000 for r in runs]
        print("%-*s median %7.1f ms  min %7.1f  max %7.1f" % (width, name, statistics.median(ms), min(ms), max(ms)))


def spoken_after(s, t0, predicate):
    """The first utterance handed to the voice at or after `t0` (seconds,
    with a millisecond of slack for the record's rounding) whose text
    satisfies `predicate`."""
    return wait_until("speech", lambda: next(
        (e for e in s.spoken() if e["time_ms"] / 1000.0 >= t0 - 0.001 and predicate(e["text"])), None))
