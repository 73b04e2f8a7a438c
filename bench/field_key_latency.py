"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 ...), the time from Left or Right in the input
field to the name of the character it moves onto reaching the voice (the
recording backend), 100 presses bouncing between the ends of a line of 26
letters. Times start before xdotool is started, so they include its own
start (a few milliseconds)."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count, spoken_after  # noqa: E402
from e2e_support import Session, xdotool  # noqa: E402

LINE = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
PRESSES = 100


def one_run(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen("Tolvan Basic Interpreter\nReady\n")
        s.wait_spoken("Tolvan Basic Interpreter")
        time.sleep(0.4)
        s.type(LINE)
        time.sleep(0.5)
        caret, step, times = len(LINE), -1, []
        for _ in range(PRESSES):
            # Within the line, so every press moves the caret onto a letter
            # and speaks it.
            if not 0 <= caret + step <= len(LINE) - 1:
                step = -step
            t0 = time.time()
            xdotool("key", "Left" if step < 0 else "Right")
            caret += step
            letter = LINE[caret]
            said = spoken_after(s, t0, lambda t: re.sub(r"<[^>]*>", "", t).strip() == letter)
            times.append(said["time_ms"] / 1000.0 - t0)
        times.sort()
        return times[len(times) // 2], times[0], times[-1]
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    report(["Left/Right to name at the voice (median of 100)", "  fastest of 100", "  slowest of 100"],
           [one_run(binary) for _ in range(run_count(1))])
