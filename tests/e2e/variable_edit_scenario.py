"""The variable list and the program check by ear: a program stopped by
STOP, Ctrl+Shift+P opens the list, Enter on the second variable asks for its
value, a refused value's error box closes back to the field saying its
prompt again, the typed value is stored and the list reopens on that row
saying it; Escape says the mode, CONT prints the typed value. Then Ctrl+F5
on a program with two problems: Down and Enter on the second puts the caret
on its row."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, press, start_in_editor, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def hear_last(s, start, expected, what):
    try:
        wait_until(what, lambda: heard_after(s, start)[-1:] == [expected])
    except Failure:
        raise Failure("%s: heard %r, expected %r last" % (what, heard_after(s, start), expected))


def in_box(s, title, key, expected):
    """Gives the box `title` the keyboard, presses `key` and waits until
    `expected` is the last thing heard."""
    s.focus_box(title)
    start = len(s.requests())
    s.key(key)
    hear_last(s, start, expected, "%s in %s" % (key, title))


def type_program(s, lines):
    for i, line in enumerate(lines):
        if i:
            s.key("Return")
        start = len(s.requests())
        s.type(line)
        wait_until("the echo of " + line, lambda: heard_after(s, start)[-1:] == ["SPEAK_PURGE " + line[-1]])


def edit_then_check(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, GREETING)
        type_program(s, ["10 A=5: B=7", "20 STOP", "30 PRINT B"])

        focus_mark = len(s.focus_changes())
        start = len(s.requests())
        s.key("F1")
        wait_until("the stop", lambda: any("Ready" in r for r in heard_after(s, start)))
        s.wait_focus("input_field", since=focus_mark)
        # The screen is drawn after the speech is put: the stop must be on it
        # before it is taken as what CONT adds to.
        wait_until("the stop on the screen", lambda: s.screen().endswith("at line 20.\nReady\n"))
        screen = s.screen()

        start = len(s.requests())
        s.key("ctrl+shift+p")
        hear_last(s, start, "SPEAK_PURGE Variable list. A, 5", "the list")
        in_box(s, "Variable list", "Down", "SPEAK_PURGE B, 7")
        in_box(s, "Variable list", "Return", "SPEAK_PURGE Value of variable B. Current value: 7")
        # The field's text is wholly selected: what is typed replaces it.
        s.focus_box("Value of variable B")
        # The list's window is gone just before: the main window takes the X
        # focus back on its own then, so the box is given it again and let
        # settle before typing.
        time.sleep(0.5)
        # A refused value: once the error box is closed, the field says
        # itself again with what it holds.
        s.type("x")
        start = len(s.requests())
        s.key("Return")
        hear_last(s, start, "SPEAK_BLOCKING@56 Error. Enter a valid number. Press Enter.", "the refusal")
        in_box(s, "Error", "Return", "SPEAK_PURGE Value of variable B. Current value: x")
        s.focus_box("Value of variable B")
        start = len(s.requests())
        s.key("BackSpace")
        hear_last(s, start, "SPEAK_PURGE x", "the refused text deleted")
        s.type("42")
        start = len(s.requests())
        s.key("Return")
        hear_last(s, start, "SPEAK_PURGE B, 42", "the list reopened on the same row")
        focus_mark = len(s.focus_changes())
        in_box(s, "Variable list", "Escape", "SPEAK_PURGE Interactive mode")
        s.wait_focus("input_field", since=focus_mark)

        # The stopped program goes on with the typed value.
        s.key("F4")
        s.wait_screen(screen + "CONT\n 42\nReady\n")

        # Ctrl+F5 on a program with two problems.
        focus_mark = len(s.focus_changes())
        start = len(s.requests())
        s.key("ctrl+F6")
        s.wait_focus("editor", since=focus_mark)
        hear_last(s, start, "SPEAK_PURGE 30 PRINT B", "the editor")
        press(s, "ctrl+End", ["SPEAK_PURGE 30 PRINT B"])
        s.key("Return")
        type_program(s, ["40 A=LEN(CHR$(300))+1", "50 GOTO 90"])
        press(s, "ctrl+Home", ["SPEAK_PURGE 10 A=5: B=7"])
        start = len(s.requests())
        s.key("ctrl+F5")
        hear_last(s, start, "SPEAK_PURGE Program contains 2 errors. ERROR on line 40: "
                  "The argument for CHR$ must be in the range 0-255.", "the summary")
        in_box(s, "Program check", "Down", "SPEAK_PURGE ERROR on line 50: Line 90 does not exist.")
        focus_mark = len(s.focus_changes())
        in_box(s, "Program check", "Return", "SPEAK_PURGE 50 GOTO 90")
        s.wait_focus("editor", since=focus_mark)
        press(s, "F2", ["SPEAK_PURGE Line 50, character 1"])
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (edit_then_check,):
        scenario(binary)
        print("passed:", scenario.__name__)
