"""The shared tail of the window's latency benchmarks: the run count from
the command line, and one line of median, min and max per measure."""
import statistics
import sys


def run_count(default=5):
    return int(sys.argv[2]) if len(sys.argv) > 2 else default


def report(names, runs):
    """`runs` holds one tuple of seconds per run, in the order of `names`."""
    width = max(len(n) for n in names) + 2
    for i, name in enumerate(names):
        ms = [r[i] * 1000 for r in runs]
        print("%-*s median %7.1f ms  min %7.1f  max %7.1f" % (width, name, statistics.median(ms), min(ms), max(ms)))
