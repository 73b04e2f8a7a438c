"""The spoken application menu, by ear: Ctrl+M says "Main menu. File,
Submenu" after the opening sample; Enter on File says only its first command,
Escape only File again; a command of the Editor menu is read as unavailable
and Enter on it does nothing; Enter on Window > Editor mode closes the menu,
the mode is said again and the chosen command then runs."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
ROOT = "SPEAK_PURGE Main menu. File, Submenu"


def heard_after(s, first):
    return after(s.requests(), first)


def walk_the_menu(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()

        s.key("ctrl+m")
        s.focus_box("Main menu")
        wait_until("the root", lambda: ROOT in s.requests())

        s.key("Return")
        wait_until("File's first command", lambda: "SPEAK_PURGE Open program, Ctrl+O" in heard_after(s, ROOT))
        s.key("Escape")
        wait_until("File again", lambda: "SPEAK_PURGE File, Submenu" in heard_after(s, ROOT))
        went_in = heard_after(s, ROOT)
        if went_in != [ROOT, "SPEAK_PURGE Open program, Ctrl+O", "SPEAK_PURGE File, Submenu"]:
            raise Failure("into File and back: %r" % went_in)

        for _ in range(4):
            s.key("Down")
        wait_until("Editor", lambda: "SPEAK_PURGE Editor, Submenu" in heard_after(s, ROOT))
        s.key("Return")
        wait_until("Cut", lambda: "SPEAK_PURGE Cut, Ctrl+X, unavailable" in heard_after(s, ROOT))
        s.key("Return")  # refused: nothing is said, the menu stays
        s.key("Escape")
        wait_until("Editor again",
                   lambda: heard_after(s, "SPEAK_PURGE Cut, Ctrl+X, unavailable")[1:] == ["SPEAK_PURGE Editor, Submenu"])

        s.key("Down")
        wait_until("Window", lambda: "SPEAK_PURGE Window, Submenu" in heard_after(s, ROOT))
        s.key("Return")
        wait_until("Interactive mode row", lambda: "SPEAK_PURGE Interactive mode" in heard_after(s, "SPEAK_PURGE Window, Submenu"))
        s.key("Down")
        wait_until("Editor mode row", lambda: "SPEAK_PURGE Editor mode" in heard_after(s, "SPEAK_PURGE Window, Submenu"))
        s.key("Return")
        wait_until("the editor", lambda: "SPEAK_BLOCKING@56 Editor mode" in heard_after(s, "SPEAK_PURGE Editor mode"))
        closing = heard_after(s, "SPEAK_PURGE Editor mode")
        # The mode as it was when the menu closed, then the chosen command.
        if closing[:3] != ["SPEAK_PURGE Editor mode", "SPEAK_PURGE Interactive mode", "SPEAK_BLOCKING@56 Editor mode"]:
            raise Failure("after choosing Editor mode: %r" % closing)
        if "SPEAK_PURGE Cut, Ctrl+X, unavailable" in closing:
            raise Failure("Cut was read again: %r" % closing)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (walk_the_menu,):
        scenario(binary)
        print("passed:", scenario.__name__)
