"""The virtual screen in the real program: after the greeting Up opens it
with the chord, "Virtual screen" and the last row, Up reads the row above,
Escape closes it; a program printing in a loop stands still while it is
open and goes on after Escape; CONT, DIR, LOAD and SAVE (F4, Shift+F4,
Shift+F5, F5) give the invalid-key tone there and do nothing else."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, press, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
CHORD = "SOUND 290:435/100/5"
TITLE = "SPEAK_BLOCKING@56 Virtual screen"
CLOSING = "SOUND_THEN_TTS 290:435/100/5 End of virtual screen"
TONE = "SOUND 290/100/5"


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
        # The row follows the title (the greeting's own "Ready" may come late).
        try:
            wait_until("the row after the title", lambda: "SPEAK_PURGE Ready" in after(s.requests()[mark:], TITLE))
        except Failure:
            raise Failure("opening: %r" % s.requests()[mark:])
        if CHORD not in s.requests()[mark:]:
            raise Failure("no chord: %r" % s.requests()[mark:])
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
        # Output already under way may still land; then the screen stands
        # still, which a running loop's never does for long.
        def still_for(seconds):
            before = s.screen()
            time.sleep(seconds)
            return s.screen() == before
        try:
            wait_until("the screen standing still", lambda: still_for(0.8), limit=8.0)
        except Failure:
            raise Failure("the program went on while the review was open")
        held = s.screen()
        mark = len(s.requests())
        s.key("Escape")
        wait_request(s, CLOSING, mark)
        wait_until("the loop going on", lambda: s.screen() != held)
        s.key("shift+F1")
        wait_until("the end of the run", lambda: s.screen().endswith("Ready\n") and "Program interrupted" in s.screen())
    finally:
        s.close()


def program_keys_refused_while_open(binary):
    """F4, F5, Shift+F4 and Shift+F5 with the review open: the tone and
    nothing else, neither a CONT nor a template nor a box, and the review
    stays open."""
    s = started(binary)
    try:
        s.type("PRINT 12345")
        s.key("Return")
        screen = GREETING + "PRINT 12345\n 12345\nReady\n"
        s.wait_screen(screen)
        s.wait_spoken("12345")
        s.wait_prompt()
        mark = len(s.requests())
        s.key("Up")
        wait_until("the row after the title",
                   lambda: "SPEAK_PURGE Ready" in after(s.requests()[mark:], TITLE))
        time.sleep(0.2)
        shown = len([e for e in s.trace() if e.get("source") == "screen"])
        focus = len(s.focus_changes())
        for key in ("F4", "F5", "shift+F4", "shift+F5"):
            press(s, key, [TONE])
        # Nothing reached the output area, the input field or the keyboard's
        # owner: no CONT or DIR echoed, no template, no box.
        later = [e["text"] for e in s.trace() if e.get("source") == "screen"][shown:]
        if later:
            raise Failure("the output area changed: %r" % later)
        if s.focus_changes()[focus:]:
            raise Failure("the keyboard moved: %r" % s.focus_changes()[focus:])
        # Still the review: Up reads the row above.
        press(s, "Up", ["SPEAK_PURGE  12345"])  # the row as it stands, its blank first
        mark = len(s.requests())
        s.key("Escape")
        wait_request(s, CLOSING, mark)
        s.wait_screen(screen)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (review_after_greeting, loop_held_while_open, program_keys_refused_while_open):
        scenario(binary)
        print("passed:", scenario.__name__)
