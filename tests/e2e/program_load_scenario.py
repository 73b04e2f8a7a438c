"""Loading by ear: LOAD "game" typed in the English interface clears the
screen, speaks the load report and then the mode, and the editor holds the
program; LOAD of a name that no file has says so and returns to the
conversation."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
LOADED = "SPEAK_BLOCKING@56 Text file 'game.txt' loaded into the editor"
MISSING = "SPEAK_BLOCKING@56 ERROR: File 'nothing' not found."


def load_then_missing(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    with open(os.path.join(folder, "game.txt"), "wb") as f:
        f.write(b"10 PRINT \"HELLO\"\r\n20 END\r\n")
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type('LOAD "game"')
        s.key("Return")
        wait_until("the load report", lambda: LOADED in s.requests())
        wait_until("the mode after it", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), LOADED))
        wait_until("the report on the screen", lambda: "Text file 'game.txt' loaded into the editor.\n" in s.screen())

        # The editor holds the program: RUN runs it.
        focus = len(s.focus_changes())
        s.type("RUN")
        s.key("Return")
        wait_until("the program's output", lambda: "SPEAK_BLOCKING@56 HELLO" in after(s.requests(), LOADED))
        # The run held the keyboard; its end gives the field back.
        s.wait_focus("other", focus)
        s.wait_focus("input_field", focus + s.focus_changes()[focus:].index("other") + 1)

        s.type('LOAD "nothing"')
        s.key("Return")
        wait_until("the missing file", lambda: MISSING in s.requests())
        wait_until("the mode after it", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), MISSING))
        if "ERROR: File 'nothing' not found.\nReady\n" not in s.screen():
            raise Failure("screen is %r" % s.screen())
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (load_then_missing,):
        scenario(binary)
        print("passed:", scenario.__name__)
