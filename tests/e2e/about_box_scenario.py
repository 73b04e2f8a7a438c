"""Help > About by keys, by ear, in English and in Czech: the menu bar's
Help menu opened with its letter, Down to About, Return; the sentence about
the application is heard first, then the About box shows; Return closes it
and nothing stops the speech."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, press, wait_until, xdotool  # noqa: E402

CASES = [
    {
        "language": "en",
        "greeting": "Tolvan Basic Interpreter\nReady\n",
        "menu_key": "alt+h",
        "menu": ["SPEAK_PURGE Main menu. Help, Submenu. Open help, Ctrl+F1"],
        "items": ["SPEAK_PURGE Open help in web browser (unvoiced)", "SPEAK_PURGE Check for updates, Ctrl+U",
                  "SPEAK_PURGE About"],
        "spoken": "SPEAK_BLOCKING@56 About: Tolvan Basic Interpreter. Version 2.0. "
                  "Copyright 2026 Tolvan BASIC project. Made for blind and partially sighted programmers. "
                  "Press Enter.",
        "title": "About",
    },
    {
        "language": "cs",
        "greeting": "Překladač Tolvan Basicu\nPřipraven\n",
        "menu_key": "alt+n",
        "menu": None,  # the Czech words of the menu are the menu's own test
        "items": None,
        "spoken": "SPEAK_BLOCKING@56 O aplikaci: Překladač Tolvan Basicu. Verze 2.0. "
                  "Copyright 2026 Tolvan BASIC project. Vytvořeno pro nevidomé a slabozraké programátory. "
                  "Stiskněte Enter.",
        "title": "O aplikaci",
    },
]


def box_open(s, title):
    for w in xdotool("search", "--onlyvisible", "--pid", str(s.proc.pid)).split():
        if xdotool("getwindowname", w) == title:
            return True
    return False


def about_from_the_help_menu(binary, case):
    s = Session(binary, settings={"language": case["language"]})
    s.start()
    try:
        s.wait_screen(case["greeting"])
        s.wait_spoken(case["greeting"].split("\n")[0])
        s.wait_prompt()
        if case["menu"]:
            press(s, case["menu_key"], case["menu"])
        else:
            mark = len(s.requests())
            s.key(case["menu_key"])
            wait_until("the Help menu", lambda: len(heard_after(s, mark)) >= 1)
            time.sleep(0.2)
        for n in range(3):
            if case["items"]:
                press(s, "Down", [case["items"][n]])
                continue
            mark = len(s.requests())
            s.key("Down")
            wait_until("the next Help item", lambda: len(heard_after(s, mark)) >= 1)
        time.sleep(0.2)
        mark = len(s.requests())
        s.key("Return")
        s.focus_box(case["title"])
        heard = heard_after(s, mark)
        if case["spoken"] not in heard:
            raise Failure("before the About box heard %r" % heard)
        s.key("Return")
        wait_until("the About box to close", lambda: not box_open(s, case["title"]))
        time.sleep(0.3)
        after = s.requests()[mark:]
        if "INTERRUPT" in after[after.index(case["spoken"]):]:
            raise Failure("the About speech was stopped: %r" % after)
        spoken = [e["text"] for e in s.spoken()]
        text = case["spoken"][len("SPEAK_BLOCKING@56 "):]
        if not any(text in t for t in spoken):
            raise Failure("the voice was not handed %r: %r" % (text, spoken[-3:]))
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for case in CASES:
        about_from_the_help_menu(binary, case)
        print("passed: about_from_the_help_menu", case["language"])
