"""The window's own menu bar, by ear: Alt+F opens File and says "Main menu.
File, Submenu" with its highlighted first command, Down says the next
command, Escape closes the menu and the mode is said again; no key of the
menu reaches the input field, which then takes a typed command as before.
Return on Window > Editor mode closes the menu and runs the command once,
whose answer is the first thing heard. F10 opens File the same way; Alt
with a letter of no menu gives the invalid-key tone. In Czech the letters
are the Czech titles' (File is Alt+S) and Alt+F gives the tone."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, press, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


TONE = "SOUND 290/100/5"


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
        # The command's answer first, once, and no mode of the closing
        # before it (the editor then reads its empty line).
        if heard[:1] != ["SPEAK_BLOCKING@56 Editor mode"] or \
                heard.count("SPEAK_BLOCKING@56 Editor mode") != 1 or "SPEAK_PURGE Interactive mode" in heard:
            raise Failure("after Return on Editor mode: %r" % heard)
    finally:
        s.close()


def f10_and_letters_of_no_menu(binary):
    s = started(binary)
    try:
        press(s, "F10", ["SPEAK_PURGE Main menu. File, Submenu. Open program, Ctrl+O"])
        press(s, "Down", ["SPEAK_PURGE Save program, Ctrl+S"])
        press(s, "Escape", ["SPEAK_PURGE Interactive mode"])
        press(s, "alt+q", [TONE])
        s.type("PRINT 3")
        s.key("Return")
        s.wait_screen(GREETING + "PRINT 3\n 3\nReady\n")
        # From the window's own keys, which have the keyboard while a
        # program runs.
        s.type("10 GOTO 10")
        s.key("Return")
        time.sleep(0.3)
        s.type("RUN")
        s.key("Return")
        s.wait_focus("other", len(s.focus_changes()) - 1)
        time.sleep(0.3)
        press(s, "F10", ["SPEAK_PURGE Main menu. File, Submenu. Open program, Ctrl+O"])
        # The mode heard is the true one: the program still runs.
        press(s, "Escape", ["SPEAK_PURGE Program is running"])
        s.key("shift+F1")
        wait_until("the stop", lambda: s.screen().endswith("Ready\n"))
        time.sleep(0.3)
        # And from the editor.
        focus = len(s.focus_changes())
        s.key("ctrl+F6")
        s.wait_focus("editor", focus)
        time.sleep(0.5)
        press(s, "F10", ["SPEAK_PURGE Main menu. File, Submenu. Open program, Ctrl+O"])
        press(s, "Escape", ["SPEAK_PURGE Editor mode"])
    finally:
        s.close()


def czech_letters(binary):
    s = Session(binary, settings={"language": "cs"})
    try:
        s.start()
        wait_until("the greeting", lambda: s.screen().endswith("Připraven\n"))
        s.wait_spoken("Připraven")
        s.wait_prompt()
        # Word echo (Ctrl+E twice, a second apart): Alt+F, a letter of no
        # Czech menu, gives the tone and is no part of the next word.
        s.key("ctrl+e")
        time.sleep(1.2)
        s.key("ctrl+e")
        time.sleep(0.3)
        press(s, "alt+f", [TONE])
        s.type("PRINT 5")
        s.key("Return")
        wait_until("the answer", lambda: "PRINT 5\n 5\n" in s.screen())
        words = [r for r in s.requests() if r.startswith("SPEAK_BLOCKING@56 ") and "PRINT" in r]
        if words != ["SPEAK_BLOCKING@56 PRINT"]:
            raise Failure("the words heard: %r" % words)
        time.sleep(0.3)
        start = len(s.requests())
        s.key("alt+s")
        wait_until("the File menu", lambda: heard_after(s, start))
        time.sleep(0.15)
        heard = heard_after(s, start)
        if len(heard) != 1 or not heard[0].startswith("SPEAK_PURGE Hlavní nabídka. Soubor, "):
            raise Failure("after Alt+S in Czech: %r" % heard)
        s.key("Escape")
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (walk_and_leave, choose_a_command, f10_and_letters_of_no_menu, czech_letters):
        scenario(binary)
        print("passed:", scenario.__name__)
