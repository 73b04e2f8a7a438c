"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 bench/input_field_latency.py BINARY [RUNS]):
the time from a letter key pressed in the input field to its echo's speak
call at the voice (the recording backend), 100 presses; and from Enter on a
typed line to the speak call of that line's output, which is the hand-off
to the conversational loop plus the loop's run of the line (20 lines).
Times start before xdotool is started, so they include its own start."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count, spoken_after  # noqa: E402
from e2e_support import Session, xdotool  # noqa: E402

PRESSES = 100
LINES = 20
LETTERS = "abcdefghijklmnopqrstuvwxyz"


def is_text(text, wanted):
    return text == wanted or (">" + wanted + "</") in text


def one_run(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen("Tolvan Basic Interpreter\nReady\n")
        s.wait_spoken("Tolvan Basic Interpreter")
        time.sleep(0.4)
        echo = []
        for i in range(PRESSES):
            letter = LETTERS[i % len(LETTERS)]
            t0 = time.time()
            xdotool("key", letter)
            said = spoken_after(s, t0, lambda t: is_text(t, letter))
            echo.append(said["time_ms"] / 1000.0 - t0)
            if i % len(LETTERS) == len(LETTERS) - 1:
                xdotool("key", "ctrl+a", "BackSpace")
                time.sleep(0.2)
        xdotool("key", "ctrl+a", "BackSpace")
        time.sleep(0.3)
        enter = []
        for i in range(LINES):
            value = str(1000 + i)
            s.type("PRINT " + value)
            time.sleep(0.2)
            t0 = time.time()
            xdotool("key", "Return")
            said = spoken_after(s, t0, lambda t: is_text(t, value))
            enter.append(said["time_ms"] / 1000.0 - t0)
            s.wait_spoken("Ready")
            time.sleep(0.2)
        echo.sort()
        enter.sort()
        return echo[len(echo) // 2], echo[0], echo[-1], enter[len(enter) // 2], enter[0], enter[-1]
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    report(["key in the field to its echo (median of 100)", "  fastest", "  slowest",
            "Enter to the line's output speech (median of 20)", "  fastest", "  slowest"],
           [one_run(binary) for _ in range(run_count(1))])
