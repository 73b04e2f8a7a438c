"""A program too large for memory, by ear: LOAD of a 5,000-line text says
that it does not fit; a typed numbered line goes into the editor's text and
that is said again; LIST, RUN and F1 do not pass an empty program off as the
user's, and the field takes the keys after them; Ctrl+S writes all 5,000
lines with the typed one among them."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
LOADED = "SPEAK_BLOCKING@56 Text file 'big.txt' loaded into the editor"
DOES_NOT_FIT = "Program is too large to fit into memory map at address 257."
SYNC_ERROR = "SPEAK_BLOCKING@56 Critical error in sync_program_from_editor: " + DOES_NOT_FIT
RUN_ERROR = "SPEAK_BLOCKING@56 ERROR: " + DOES_NOT_FIT
RUNNING = "SPEAK_BLOCKING@56 Running"
SAVED = "SPEAK_BLOCKING@56 Program saved to 'big.txt'."
READY = "SPEAK_PURGE Ready"


def blocking(requests):
    return [r for r in requests if r.startswith("SPEAK_BLOCKING")]


def heard_until_ready(s, start, last):
    """Waits for `last` and a "Ready" after it; the blocking speech since
    `start` (the echo of typed keys aside)."""
    wait_until(repr(last) + " and the prompt", lambda: READY in after(s.requests()[start:], last))
    return blocking(s.requests()[start:])


def typed_line_then_save(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    big = ['%d PRINT "LINE %d"' % (n, n) for n in range(10, 50001, 10)]
    path = os.path.join(folder, "big.txt")
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in big).encode())
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        start = len(s.requests())
        s.type('LOAD "big"')
        s.key("Return")
        wait_until("the mode after the load", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[start:])
        heard = heard_until_ready(s, start, SYNC_ERROR)
        # The loader's report and the notice come from two threads.
        if sorted(heard) != sorted([LOADED, SYNC_ERROR]):
            raise Failure("the load: heard %r" % heard)

        # The typed line edits the editor's text (checked in the saved file
        # below); the program still does not fit, and the user hears so again
        # before the prompt.
        start = len(s.requests())
        s.type("5 REM NEW")
        s.key("Return")
        heard = heard_until_ready(s, start, SYNC_ERROR)
        if heard != [SYNC_ERROR]:
            raise Failure("after the typed line heard %r" % heard)
        # On the screen too, on a line of its own between the typed line and
        # the prompt (compared without line ends: the screen breaks long lines).
        shown = "5 REM NEWCritical error in sync_program_from_editor: " + DOES_NOT_FIT + "Ready"
        wait_until("the notice on the screen", lambda: s.screen().replace("\n", "").endswith(shown))
        if not s.screen().endswith("address 257.\nReady\n"):
            raise Failure("the notice is not on a line of its own: %r" % s.screen()[-200:])

        # LIST lists nothing as if it were the program, after saying why.
        start = len(s.requests())
        s.type("LIST")
        s.key("Return")
        heard = heard_until_ready(s, start, SYNC_ERROR)
        if heard != [SYNC_ERROR]:
            raise Failure("after LIST heard %r" % heard)

        # RUN and F1 run nothing and say why; the field takes the keys again.
        for keys in (("RUN", "Return"), ("F1",)):
            start = len(s.requests())
            if keys[0] == "RUN":
                s.type("RUN")
            s.key(keys[-1])
            heard = heard_until_ready(s, start, RUN_ERROR)
            if heard != [RUNNING, RUN_ERROR]:
                raise Failure("after %r heard %r" % (keys, heard))
            s.wait_focus("input_field", len(s.focus_changes()) - 1)
        start = len(s.requests())
        s.type("PRINT 7")
        s.key("Return")
        if heard_until_ready(s, start, "SPEAK_BLOCKING@56 7") != ["SPEAK_BLOCKING@56 7"]:
            raise Failure("after PRINT 7 heard %r" % blocking(s.requests()[start:]))

        # Ctrl+S writes the editor's whole text under the loaded name.
        start = len(s.requests())
        s.key("ctrl+s")
        wait_until("the mode after the save", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), SAVED))
        if blocking(s.requests()[start:]) != [SAVED]:
            raise Failure("Ctrl+S: heard %r" % blocking(s.requests()[start:]))
        with open(path, "rb") as f:
            saved = f.read().decode()
        expected = "".join(line + "\r\n" for line in ["5 REM NEW"] + big)
        if saved != expected:
            lines = saved.split("\r\n")
            raise Failure("big.txt holds %d lines, beginning %r" % (len(lines), lines[:3]))
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (typed_line_then_save,):
        scenario(binary)
        print("passed:", scenario.__name__)
