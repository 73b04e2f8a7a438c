"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 ...), Alt+F4 to the process's exit for an idle
window; for a window running 10 GOTO 10 (a typed program, never saved),
Alt+F4 to the save question taken by the voice, and N to the exit."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count  # noqa: E402
from e2e_support import Session, wait_until, xdotool  # noqa: E402


def close_time(binary, run):
    s = Session(binary, settings={"language": "en", "announce_running_on_start": False})
    try:
        s.start()
        s.wait_spoken("Tolvan Basic Interpreter")
        time.sleep(0.4)
        if run:
            s.type("10 GOTO 10")
            xdotool("key", "Return")
            wait_until("the prompt", lambda: "SPEAK_PURGE Ready" in s.requests())
            xdotool("key", "F1")
            wait_until("the run", lambda: s.screen() == "")
            time.sleep(0.2)
        t0 = time.time()
        xdotool("key", "alt+F4")
        if not run:
            s.wait_exit()
            return time.time() - t0
        wait_until("the save question", lambda: any(
            r.startswith("SPEAK_BLOCKING@56 Program has been modified.") for r in s.requests()), step=0.002)
        asked = time.time() - t0
        s.focus_box("Save changes")
        t1 = time.time()
        xdotool("key", "n")
        s.wait_exit()
        return asked, time.time() - t1
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    runs = [(close_time(binary, False), *close_time(binary, True)) for _ in range(run_count())]
    report(["idle close to exit", "close during a run to the save question", "N to exit"], runs)
