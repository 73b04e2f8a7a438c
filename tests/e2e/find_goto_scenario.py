"""Finding and going to lines by ear: a program typed in the editor, Ctrl+F
with a text typed in the dialog and Enter lands on its line and speaks it,
F3 goes on and wraps to the top, Ctrl+G with a line number goes there, a
missing number is said as typed, and F2 tells the line and column."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, press, start_in_editor, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def through_dialog(s, shortcut, typed, expected):
    """Opens a dialog with `shortcut`, types `typed` and Enter once it has
    the keyboard; `expected` must be the last thing heard."""
    focus_seen = len(s.focus_changes())
    prompts = lambda: sum("and press Enter." in e["text"] for e in s.spoken())  # noqa: E731
    prompts_before = prompts()
    s.key(shortcut)
    wait_until("the dialog's prompt", lambda: prompts() > prompts_before)
    s.focus_box("Go to line" if shortcut == "ctrl+g" else "Find text")
    s.type(typed)
    start = len(s.requests())
    s.key("Return")
    try:
        wait_until(expected, lambda: heard_after(s, start)[-1:] == [expected])
    except Failure:
        raise Failure("after %s %r heard %r" % (shortcut, typed, heard_after(s, start)))
    s.wait_focus("editor", focus_seen + 1)


def find_and_go(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, GREETING)
        for i, line in enumerate(["10 PRINT 1", "20 GOTO 10", "30 print 2"]):
            if i:
                s.key("Return")
            start = len(s.requests())
            s.type(line)
            wait_until("the echo of " + line, lambda: heard_after(s, start)[-1:] == ["SPEAK_PURGE " + line[-1]])
        press(s, "ctrl+Home", ["SPEAK_PURGE 10 PRINT 1"])

        through_dialog(s, "ctrl+f", "print", "SPEAK_PURGE 10 PRINT 1")
        press(s, "F3", ["SPEAK_PURGE 30 print 2"])
        press(s, "F3", ["SPEAK_PURGE 10 PRINT 1"])  # wrapped to the top
        press(s, "shift+F3", ["SPEAK_PURGE 30 print 2"])
        press(s, "F2", ["SPEAK_PURGE Line 30, character 4"])

        through_dialog(s, "ctrl+g", "020", "SPEAK_PURGE 20 GOTO 10")
        press(s, "F2", ["SPEAK_PURGE Line 20, character 1"])
        through_dialog(s, "ctrl+g", "25", "SPEAK_PURGE Line 25 not found.")
        through_dialog(s, "ctrl+f", "gosub", "SPEAK_PURGE text 'gosub' not found")
        press(s, "F3", ["SPEAK_PURGE text 'gosub' not found"])
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (find_and_go,):
        scenario(binary)
        print("passed:", scenario.__name__)
