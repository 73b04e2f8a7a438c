"""A program written in the spoken editor and walked by ear: Ctrl+F6 opens
the editor, two lines are typed (each character echoed, Enter heard as the
line-break chord), then the arrows, Ctrl+arrows, Home and End say where the
caret is, and the edges answer with their clicks; in the order pressed."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, press, start_in_editor, type_echoed  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
NEW_LINE = "SOUND 123:155:185/150/2"
LEFT_RIGHT_EDGE = ["CLICK 2", "CLICK 2"]
UP_DOWN_EDGE = ["CLICK 1"]


def write_and_walk(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, GREETING)

        # Typed line by line; each character is spoken as it is typed.
        echoed = type_echoed(s, "10 PRINT 1")
        if echoed != ["SPEAK_PURGE " + ("space" if c == " " else c) for c in "10 PRINT 1"]:
            raise Failure("typing echoed %r" % echoed)
        press(s, "Return", [NEW_LINE])
        type_echoed(s, "20 GOTO 10")

        # Walk it: lines, words, characters and the edges.
        press(s, "ctrl+Home", ["SPEAK_PURGE 10 PRINT 1"])
        press(s, "Up", UP_DOWN_EDGE)
        press(s, "Left", LEFT_RIGHT_EDGE)
        press(s, "Right", ["SPEAK_PURGE 1"])  # the start held: the first character again
        press(s, "ctrl+Right", ["SPEAK_PURGE PRINT"])
        press(s, "Right", ["SPEAK_PURGE R"])
        press(s, "ctrl+Right", ["SPEAK_PURGE 1"])
        press(s, "ctrl+Right", [NEW_LINE])  # the line end is a stop
        press(s, "ctrl+Right", ["SPEAK_PURGE 20"])
        press(s, "End", LEFT_RIGHT_EDGE)  # the end of the text
        press(s, "Down", UP_DOWN_EDGE)
        press(s, "Up", ["SPEAK_PURGE 10 PRINT 1"])
        press(s, "End", [NEW_LINE])
        press(s, "Home", ["SPEAK_PURGE 1"])
        press(s, "Down", ["SPEAK_PURGE 20 GOTO 10"])
        press(s, "ctrl+Left", [NEW_LINE])  # back to the first line's end
        press(s, "ctrl+Left", ["SPEAK_PURGE 1"])
        press(s, "ctrl+End", ["SPEAK_PURGE 20 GOTO 10"])
        press(s, "Right", LEFT_RIGHT_EDGE)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (write_and_walk,):
        scenario(binary)
        print("passed:", scenario.__name__)
