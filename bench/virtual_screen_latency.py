"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 ...), the time from Up in the input field to
the title "Virtual screen" reaching the voice and to the chord being taken
by the sound worker, and from a review key (Up again) to its row reaching
the voice. Times start before xdotool is started, so they include its own
start (a few milliseconds)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count, spoken_after  # noqa: E402
from e2e_support import Session, wait_until, xdotool  # noqa: E402

CHORD = "SOUND 290:435/100/5"
TITLE = "SPEAK_BLOCKING@56 Virtual screen"


def trace_time(s, request, since):
    entries = [e for e in s.trace() if e.get("source") in ("speech", "sound")][since:]
    return next(e["t_ms"] for e in entries if e["request"] == request)


def one_run(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen("Tolvan Basic Interpreter\nReady\n")
        s.wait_spoken("Tolvan Basic Interpreter")
        time.sleep(0.4)
        since = len(s.requests())
        t0 = time.time()
        xdotool("key", "Up")
        title = spoken_after(s, t0, lambda t: "Virtual screen" in t)["time_ms"] / 1000.0 - t0
        wait_until("the chord", lambda: CHORD in s.requests()[since:])
        # Both in the trace's own clock: the chord relative to the title.
        chord = title + (trace_time(s, CHORD, since) - trace_time(s, TITLE, since)) / 1000.0
        spoken_after(s, t0, lambda t: "Ready" in t)
        time.sleep(0.3)
        t1 = time.time()
        xdotool("key", "Up")
        row = spoken_after(s, t1, lambda t: "Tolvan Basic Interpreter" in t)["time_ms"] / 1000.0 - t1
        xdotool("key", "Escape")
        return title, chord, row
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    report(["Up to title at the voice", "Up to chord at sound worker", "review Up to row at voice"],
           [one_run(binary) for _ in range(run_count())])
