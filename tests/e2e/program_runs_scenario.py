"""Program runs in the real program: RUN with a missing start line, F1 on a
typed program, and Shift+F2, a key and Shift+F1 on a running one."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def started(binary):
    s = Session(binary, settings={"language": "en"})
    s.start()
    s.wait_screen(GREETING)
    s.wait_prompt()
    return s


def enter(s, line):
    s.type(line)
    s.key("Return")


def lines_in_order(text, lines):
    at = 0
    for line in lines:
        found = ("\n" + text).find("\n" + line + "\n", at)
        if found < 0:
            return False
        at = found + len(line) + 1
    return True


def run_from_a_missing_line(binary):
    s = started(binary)
    try:
        enter(s, "10 PRINT 1")
        enter(s, "RUN 20")
        expected = ["Running", "ERROR: Line 20 does not exist.", "Ready"]
        try:
            wait_until("the error and Ready", lambda: lines_in_order(s.screen(), ["RUN 20"] + expected))
        except Failure:
            raise Failure("screen %r" % s.screen())
        wanted = ["SPEAK_BLOCKING@56 Running", "SPEAK_BLOCKING@56 ERROR: Line 20 does not exist.",
                  "SPEAK_BLOCKING@56 Ready"]
        wait_until("Ready after the error", lambda: after(s.requests(), wanted[0])[:3] == wanted)
    finally:
        s.close()


def f1_runs_the_typed_program(binary):
    s = started(binary)
    try:
        enter(s, '10 PRINT "A"')
        # The typed line refills the editor; F1 runs what the editor holds.
        time.sleep(0.5)
        s.key("F1")
        s.wait_screen("A\nReady\n")
        wait_until("A, then Ready", lambda: after(s.requests(), "SPEAK_BLOCKING@56 A")[:2] ==
                   ["SPEAK_BLOCKING@56 A", "SPEAK_BLOCKING@56 Ready"])
    finally:
        s.close()


def pause_resume_interrupt(binary):
    s = started(binary)
    try:
        enter(s, "10 GOTO 10")
        time.sleep(0.5)
        s.key("F1")
        wait_until("the run", lambda: "SPEAK_BLOCKING@56 Running" in s.requests())
        time.sleep(0.3)
        s.key("shift+F2")
        paused = "SPEAK_PURGE Paused. Press any key to continue."
        wait_until("the pause", lambda: paused in s.requests())
        s.key("a")
        wait_until("the resume click", lambda: "CLICK 2" in after(s.requests(), paused))
        s.key("shift+F1")
        s.wait_screen("Program interrupted at line 10.\nReady\n")
        wait_until("the interrupt message",
                   lambda: "SPEAK_PURGE Program interrupted at line 10. Ready" in s.requests())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (run_from_a_missing_line, f1_runs_the_typed_program, pause_resume_interrupt):
        scenario(binary)
        print("passed:", scenario.__name__)
