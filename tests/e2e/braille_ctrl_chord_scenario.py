"""The Braille Ctrl chord in the input field, by ear: PRINT "AB" is typed,
Ctrl+B says "Braille keyboard"; then dots 4 and 5 (J and K together, the
Ctrl prefix, which clicks) and dot 1 (F, the letter a) select the whole line
and say so in the words Ctrl+A says; dots 4 and 5 and then q (a letter
without a Ctrl key in the field) play the invalid-key tone and say nothing;
Enter then runs the line as it was typed: nothing invisible landed in it."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, start_at_prompt, wait_until, xdotool  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
LINE = 'PRINT "AB"'
SELECTED = 'SPEAK_PURGE Selected PRINT "AB"'
PREFIX_CLICK = "CLICK 0"
INVALID_KEY_TONE = "SOUND 290/100/5"


def chord(*keys):
    """Holds `keys` down together, then lets them go."""
    xdotool("keydown", *keys)
    time.sleep(0.05)
    xdotool("keyup", *keys)
    time.sleep(0.05)


def heard(s, start, count):
    """Waits until `count` requests (the speech stops left out) were taken
    since `start`, and a little longer for anything unexpected."""
    try:
        wait_until("%d requests" % count, lambda: len(heard_after(s, start)) >= count, limit=10.0)
    except Failure:
        raise Failure("heard only %r" % heard_after(s, start))
    time.sleep(0.3)
    return heard_after(s, start)


def ctrl_chord_in_the_input_field(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_at_prompt(s, GREETING)
        s.type(LINE)
        wait_until("the line's echo",
                   lambda: s.requests().count("SPEAK_PURGE quotation mark") == 2)
        s.key("ctrl+b")
        wait_until("Braille keyboard", lambda: "SPEAK_BLOCKING@56 Braille keyboard" in s.requests())
        time.sleep(0.3)

        # Dots 4 and 5, then a: select all, in the words of Ctrl+A.
        start = len(s.requests())
        chord("j", "k")
        chord("f")
        by_chord = heard(s, start, 2)
        if by_chord != [PREFIX_CLICK, SELECTED]:
            raise Failure("dots 4 and 5, then a: heard %r" % by_chord)
        start = len(s.requests())
        s.key("ctrl+a")
        by_ctrl = heard(s, start, 1)
        if by_ctrl != [SELECTED]:
            raise Failure("Ctrl+A: heard %r" % by_ctrl)

        # Dots 4 and 5, then q: no Ctrl key of the field, the tone only.
        start = len(s.requests())
        chord("j", "k")
        chord("f", "d", "s", "j", "k")
        refused = heard(s, start, 2)
        if refused != [PREFIX_CLICK, INVALID_KEY_TONE]:
            raise Failure("dots 4 and 5, then q: heard %r" % refused)

        # The line is what was typed: it runs and prints AB.
        s.key("Return")
        s.wait_screen(GREETING + LINE + "\nAB\nReady\n")
    finally:
        s.close()


if __name__ == "__main__":
    ctrl_chord_in_the_input_field(sys.argv[1])
    print("passed: ctrl_chord_in_the_input_field")
