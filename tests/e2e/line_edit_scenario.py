"""A program line corrected in the input field after EDIT: the line is
spoken and stands in the field, End beeps at the end, Left speaks the
character it moves onto, Backspace speaks the deleted one, a typed 2 takes
its place, Enter stores the line without showing it, and LIST and RUN show
the corrected line and its output."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def requests_since(s, count):
    return s.requests()[count:]


def wait_request(s, count, request, limit=15.0):
    return wait_until(repr(request), lambda: request in requests_since(s, count), limit)


def in_order(items, wanted):
    """True when `wanted` appears in `items` in this order (not necessarily
    next to each other)."""
    it = iter(items)
    return all(any(x == w for x in it) for w in wanted)


def corrected_line(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nReady\n")
        time.sleep(0.2)

        count = len(s.requests())
        s.type("EDIT 10")
        s.key("Return")
        wait_request(s, count, "SPEAK_PURGE 10 PRINT 1")
        screen = GREETING + "10 PRINT 1\nReady\nEDIT 10\n"
        s.wait_screen(screen)
        time.sleep(0.3)  # the field gets the line and the caret after it

        count = len(s.requests())
        s.key("End")
        wait_request(s, count, "BEEP")
        s.key("Left")
        wait_request(s, count, "SPEAK_PURGE 1")
        s.key("Right")
        s.key("BackSpace")
        wait_until("the deleted character", lambda: requests_since(s, count).count("SPEAK_PURGE 1") == 2)
        s.type("2")
        s.key("Home")
        wait_until("the first character", lambda: requests_since(s, count).count("SPEAK_PURGE 1") == 3)
        heard = requests_since(s, count)
        # End, Left, Right, Backspace and Home each click first.
        if heard.count("CLICK 2") < 5:
            raise Failure("clicks after EDIT: %r" % heard)
        if not in_order(heard, ["BEEP", "SPEAK_PURGE 1", "SPEAK_PURGE 1", "SPEAK_PURGE 2", "SPEAK_PURGE 1"]):
            raise Failure("heard after EDIT: %r" % heard)

        s.key("Return")
        # The edited line is not shown; the prompt follows.
        s.wait_screen(screen + "Ready\n")
        s.type("LIST")
        s.key("Return")
        s.wait_screen(screen + "Ready\nLIST\n10 PRINT 2\nReady\n")
        s.type("RUN")
        s.key("Return")
        # RUN clears the screen first.
        s.wait_screen(" 2\nReady\n")
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (corrected_line,):
        scenario(binary)
        print("passed:", scenario.__name__)
