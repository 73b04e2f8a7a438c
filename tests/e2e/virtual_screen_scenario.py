"""The virtual screen in the real program: after the greeting Up opens it
with the chord, "Virtual screen" and the last row, Up reads the row above,
Escape closes it; a program printing in a loop stands still while it is
open and goes on after Escape."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
CHORD = "SOUND 290:435/100/5"
TITLE = "SPEAK_BLOCKING@56 Virtual screen"
CLOSING = "SOUND_THEN_TTS 290:435/100/5 End of virtual screen"


def started(binary):
    s = Session(binary, settings={"language": "en"})
    s.start()
    s.wait_screen(GREETING)
    s.wait_prompt()
    return s


def wait_request(s, request, since):
    wait_until(repr(request), lambda: request in s.requests()[since:])


def review_after_greeting(binary):
    s = started(binary)
    try:
        mark = len(s.requests())
        s.key("Up")
        wait_request(s, "SPEAK_PURGE Ready", mark)
        heard = s.requests()[mark:]
        if CHORD not in heard or TITLE not in heard or heard.index(TITLE) > heard.index("SPEAK_PURGE Ready"):
            raise Failure("opening: %r" % heard)
        mark = len(s.requests())
        s.key("Up")
        wait_request(s, "SPEAK_PURGE Tolvan Basic Interpreter", mark)
        mark = len(s.requests())
        s.key("Escape")
        wait_request(s, CLOSING, mark)
        s.wait_spoken("End of virtual screen")
        # The field has the keys again: a typed line runs.
        s.type("PRINT 7")
        s.key("Return")
        s.wait_screen(GREETING + "PRINT 7\n 7\nReady\n")
    finally:
        s.close()


def loop_held_while_open(binary):
    s = started(binary)
    try:
        for line in ("10 I=I+1", "20 PRINT I", "30 GOTO 10", "RUN"):
            s.type(line)
            s.key("Return")
        wait_until("the loop's output", lambda: "\n 5\n" in s.screen())
        mark = len(s.requests())
        s.key("Up")
        wait_request(s, TITLE, mark)
        time.sleep(0.4)  # output already under way may still land
        held = s.screen()
        time.sleep(0.6)
        if s.screen() != held:
            raise Failure("the program went on while the review was open")
        mark = len(s.requests())
        s.key("Escape")
        wait_request(s, CLOSING, mark)
        wait_until("the loop going on", lambda: s.screen() != held)
        s.key("shift+F1")
        wait_until("the end of the run", lambda: s.screen().endswith("Ready\n") and "Program interrupted" in s.screen())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (review_after_greeting, loop_held_while_open):
        scenario(binary)
        print("passed:", scenario.__name__)
