"""Measures program-run latencies on the real program under a virtual X
server (run it with tests/run-under-x.sh python3 ...), from the recording
voice's wall-clock times:
  F1 to the first PRINT output reaching the voice, with
    "announce_running_on_start" false and true;
  Shift+F1 to the interrupt message reaching the voice while a long blocking
    PRINT is being spoken (the speech must end first, so this bounds the
    time to its end);
  END to "Ready" reaching the voice (from the end of the PRINT before END,
    whose speech the recording voice ends 20 ms after it starts)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from latency_report import report, run_count, spoken_after  # noqa: E402
from e2e_support import Session, xdotool  # noqa: E402



def ready_session(binary, announce):
    s = Session(binary, settings={"language": "en", "announce_running_on_start": announce})
    s.start()
    s.wait_screen("Tolvan Basic Interpreter\nReady\n")
    time.sleep(0.3)
    return s


def enter(s, line):
    s.type(line)
    xdotool("key", "Return")
    time.sleep(0.4)


def f1_to_output(binary, announce):
    s = ready_session(binary, announce)
    try:
        enter(s, '10 PRINT "A"')
        t0 = time.time()
        xdotool("key", "F1")
        a = spoken_after(s, t0, lambda t: t.endswith(">A</pitch></speak>") or t == "A")
        return a["time_ms"] / 1000.0 - t0
    finally:
        s.close()


def interrupt_and_end(binary):
    s = ready_session(binary, False)
    try:
        # Shift alone already cuts the speech (any key does); the loop speaks again.
        enter(s, '10 A$="xxxxxxxxxx": FOR I=1 TO 11: A$=A$+A$: NEXT')
        enter(s, '20 PRINT A$: GOTO 20')
        t0 = time.time()
        xdotool("key", "F1")
        spoken_after(s, t0, lambda t: "xxxx" in t)
        time.sleep(0.3)
        t1 = time.time()
        xdotool("key", "shift+F1")
        stop = spoken_after(s, t1, lambda t: "Program interrupted" in t)
        interrupt = stop["time_ms"] / 1000.0 - t1
        time.sleep(0.3)
        enter(s, '10 PRINT "A": END')
        t2 = time.time()
        xdotool("key", "F1")
        a = spoken_after(s, t2, lambda t: t.endswith(">A</pitch></speak>") or t == "A")
        ready = spoken_after(s, a["time_ms"] / 1000.0, lambda t: t.endswith("Ready") or ">Ready<" in t)
        # The recording voice speaks a short text for 20 ms.
        end_to_ready = (ready["time_ms"] - a["time_ms"]) / 1000.0 - 0.020
        return interrupt, end_to_ready
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    runs = [(f1_to_output(binary, False), f1_to_output(binary, True)) + tuple(interrupt_and_end(binary))
            for _ in range(run_count())]
    report(["F1 to output, no announcement", "F1 to output, announced", "Shift+F1 to interrupt message",
            "END to Ready"], runs)
