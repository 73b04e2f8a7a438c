"""Measures the window's start-up and reply times on the real program under
a virtual X server (run it with tests/run-under-x.sh python3 ...).
Prints: start to window shown, start to greeting reaching the voice,
Enter on PRINT 2+2 to "4" reaching the voice, and the reply (the Enter
click taken by the sound worker) to a key pressed while 2,000 MODE 1 lines
flood the screen (2,000 such lines now reach the screen within a few
milliseconds, so the flood here is 2,000,000 lines long)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count  # noqa: E402
from e2e_support import Session, wait_until, xdotool  # noqa: E402


def one_run(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        shown = s.window_shown_at - s.started_at
        greet = s.wait_spoken("Tolvan Basic Interpreter")
        greeting = greet["time_ms"] / 1000.0 - s.started_at
        s.wait_screen("Tolvan Basic Interpreter\nReady\n")
        time.sleep(0.3)
        s.type("PRINT 2+2")
        t0 = time.time()
        xdotool("key", "Return")
        four = wait_until("4", lambda: next((e for e in s.spoken() if e["text"].endswith(">4</pitch></speak>")), None))
        enter_to_four = four["time_ms"] / 1000.0 - t0
        time.sleep(0.3)
        screens = lambda: sum(1 for e in s.trace() if e.get("source") == "screen")
        before = screens()
        s.type("MODE 1:FOR I=1 TO 2000000:PRINT I:NEXT")
        xdotool("key", "Return")
        # The flood is under way once the screen has changed a few times
        # after the echo.
        wait_until("the flood", lambda: screens() >= before + 4, limit=30)
        time.sleep(0.2)
        clicks = sum(1 for r in s.requests() if r == "CLICK 2")
        t1 = time.time()
        xdotool("key", "Return")
        wait_until("the click", lambda: s.requests().count("CLICK 2") > clicks, limit=30)
        reply = time.time() - t1
        flooding = "Ready" not in s.screen().split("\n")[-2:][0]
        if not flooding:
            print("note: the flood had ended when the key's reply came")
        return shown, greeting, enter_to_four, reply
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    report(["start to window shown", "start to greeting spoken", "Enter to '4' spoken", "key reply during flood"],
           [one_run(binary) for _ in range(run_count())])
