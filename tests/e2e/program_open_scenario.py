"""Opening by ear: Ctrl+O says "List of saved programs" and then the first
file; Down and Enter load the second, whose report is spoken and which the
editor then holds; Ctrl+M from the list opens the main menu, and a command
chosen there (List program) ends the list and runs."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
TITLE = "SPEAK_BLOCKING@56 List of saved programs"
LOADED = "SPEAK_BLOCKING@56 Text file 'beta.txt' loaded into the editor"
MENU = "SPEAK_PURGE Main menu. File, Submenu"


def said(requests):
    return [r for r in requests if r.startswith("SPEAK")]


def open_from_list_then_menu(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    # Listed in this order whatever order the folder gives.
    for name, word in (("gamma.txt", "GAMMA"), ("alpha.txt", "ALPHA"), ("beta.txt", "BETA")):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(b'10 PRINT "' + word.encode() + b'"\n')
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()

        s.key("ctrl+o")
        # The Ctrl of Ctrl+O stops speech (an INTERRUPT may come after the
        # title): only what is said counts here.
        wait_until("the title, then the first file", lambda: said(after(s.requests(), TITLE))[:2] ==
                   [TITLE, "SPEAK_PURGE alpha.txt"])
        s.key("Down")
        wait_until("the second file", lambda: "SPEAK_PURGE beta.txt" in after(s.requests(), TITLE))
        s.key("Return")
        report = wait_until("the load report", lambda: next((r for r in s.requests() if r.startswith(LOADED)), None))
        wait_until("the report on the screen", lambda: report[len("SPEAK_BLOCKING@56 "):] in s.screen())
        heard = said(after(s.requests(), TITLE))
        if heard[:3] != [TITLE, "SPEAK_PURGE alpha.txt", "SPEAK_PURGE beta.txt"]:
            raise Failure("in the list: %r" % heard)

        # The editor holds beta.txt: RUN prints its line.
        wait_until("the mode after the report", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), report))
        s.wait_prompt()
        s.type("RUN")
        s.key("Return")
        wait_until("the program's output", lambda: "SPEAK_BLOCKING@56 BETA" in after(s.requests(), report))

        # Ctrl+M in the list: the menu above it; Program, then List program.
        titles = s.requests().count(TITLE)
        s.key("ctrl+o")
        wait_until("the list again", lambda: s.requests().count(TITLE) > titles)
        s.key("ctrl+m")
        wait_until("the main menu", lambda: MENU in after(s.requests(), "SPEAK_PURGE alpha.txt"))
        s.key("Down", "Down", "Return")
        wait_until("the Program menu", lambda: "SPEAK_PURGE Run program, F1" in after(s.requests(), MENU))
        s.key("Down", "Down", "Down", "Down")
        wait_until("List program", lambda: "SPEAK_PURGE List program, F2" in after(s.requests(), MENU))
        shown = s.screen()
        s.key("Return")
        # The list's return to the conversation may put its prompt between
        # LIST and the listing.
        wait_until("the listing", lambda: s.screen().startswith(shown + "LIST\n") and
                   '\n10 PRINT "BETA"\n' in s.screen()[len(shown):])
        if "SPEAK_BLOCKING@56 Listing" not in after(s.requests(), "SPEAK_PURGE List program, F2"):
            raise Failure("the listing was not announced: %r" % s.requests()[-10:])
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (open_from_list_then_menu,):
        scenario(binary)
        print("passed:", scenario.__name__)
