"""The window's own menu bar, by ear: Alt+F opens File and says "Main menu.
File, Submenu" with its highlighted first command, Down says the next
command, Escape closes the menu and the mode is said again; no key of the
menu reaches the input field, which then takes a typed command as before.
Return on Window > Editor mode closes the menu and runs the command once."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, press, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def started(binary):
    s = Session(binary, settings={"language": "en"})
    s.start()
    s.wait_screen(GREETING)
    s.wait_spoken("Tolvan Basic Interpreter")
    s.wait_prompt()
    return s


def walk_and_leave(binary):
    s = started(binary)
    try:
        press(s, "alt+f", ["SPEAK_PURGE Main menu. File, Submenu. Open program, Ctrl+O"])
        press(s, "Down", ["SPEAK_PURGE Save program, Ctrl+S"])
        press(s, "Escape", ["SPEAK_PURGE Interactive mode"])
        # The field is as it was: nothing of Alt+F, Down or Escape in it.
        s.type("PRINT 2+2")
        s.key("Return")
        s.wait_screen(GREETING + "PRINT 2+2\n 4\nReady\n")
    finally:
        s.close()


def choose_a_command(binary):
    s = started(binary)
    try:
        press(s, "alt+w", ["SPEAK_PURGE Main menu. Window, Submenu. Interactive mode"])
        press(s, "Down", ["SPEAK_PURGE Editor mode"])
        mark = len(s.requests())
        s.key("Return")
        wait_until("the editor", lambda: "editor" in s.focus_changes())
        time.sleep(0.5)
        heard = [r for r in s.requests()[mark:] if r != "INTERRUPT"]
        # The mode as the menu closed, then the command, once (the editor
        # then reads its empty line).
        if heard[:2] != ["SPEAK_PURGE Interactive mode", "SPEAK_BLOCKING@56 Editor mode"] or \
                heard.count("SPEAK_BLOCKING@56 Editor mode") != 1:
            raise Failure("after Return on Editor mode: %r" % heard)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (walk_and_leave, choose_a_command):
        scenario(binary)
        print("passed:", scenario.__name__)
