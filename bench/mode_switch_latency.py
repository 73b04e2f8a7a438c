"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 ...), the time from Ctrl+F6 to "Editor mode"
reaching the voice, and from F2 in interactive mode to "Listing" reaching
the voice."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count, spoken_after  # noqa: E402
from e2e_support import Session, xdotool  # noqa: E402


def one_run(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen("Tolvan Basic Interpreter\nReady\n")
        s.wait_spoken("Tolvan Basic Interpreter")
        time.sleep(0.3)
        s.type("10 PRINT 1")
        xdotool("key", "Return")
        time.sleep(0.3)
        t0 = time.time()
        xdotool("key", "ctrl+F6")
        editor = spoken_after(s, t0, lambda t: "Editor mode" in t)["time_ms"] / 1000.0 - t0
        time.sleep(0.3)
        xdotool("key", "ctrl+F6")
        time.sleep(0.3)
        t1 = time.time()
        xdotool("key", "F2")
        listing = spoken_after(s, t1, lambda t: "Listing" in t)["time_ms"] / 1000.0 - t1
        return editor, listing
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    report(["Ctrl+F6 to 'Editor mode'", "F2 to 'Listing'"], [one_run(binary) for _ in range(run_count())])
