"""Saving by ear: Ctrl+Shift+S asks for a name, "prog" and Enter write
prog.bas into the programs folder and say so, then the mode; a second save
as under that name is refused by Enter at the overwrite question, so the
file stays as it was; Ctrl+S then saves under the current name."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
SAVED = "SPEAK_BLOCKING@56 Program saved to 'prog.bas'."


def file_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def save_as_then_save(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    prog = os.path.join(folder, "prog.bas")
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nReady\n")

        s.key("ctrl+shift+s")
        wait_until("the dialog's prompt",
                   lambda: "SPEAK_PURGE Save program. Enter filename and press Enter." in s.requests())
        s.type("prog")
        s.key("Return")
        wait_until("the saved announcement", lambda: SAVED in s.requests())
        wait_until("the mode after it", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), SAVED))
        heard = [r for r in after(s.requests(), SAVED) if r.startswith("SPEAK")]
        if heard[:2] != [SAVED, "SPEAK_PURGE Interactive mode"]:
            raise Failure("after the save: %r" % heard)
        first = file_bytes(prog)
        if len(first) < 4 or not os.path.isfile(prog):
            raise Failure("prog.bas was not written: %r" % os.listdir(folder))

        # A changed program, the same name: Enter at the question keeps the file.
        s.type("20 PRINT 2")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nReady\n20 PRINT 2\nReady\n")
        count = s.requests().count("SPEAK_PURGE Save program. Enter filename and press Enter.")
        s.key("ctrl+shift+s")
        wait_until("the dialog's second prompt",
                   lambda: s.requests().count("SPEAK_PURGE Save program. Enter filename and press Enter.") > count)
        s.type("prog")
        s.key("Return")
        question = ("SPEAK_PURGE Overwrite Confirmation: File '%s' already exists. Do you want to overwrite it? "
                    "Press Enter for No or Y for Yes" % prog)
        wait_until("the overwrite question", lambda: question in s.requests())
        s.key("Return")
        wait_until("the refusal", lambda: "SPEAK_PURGE Cancelled" in after(s.requests(), question))
        s.key("Escape")
        wait_until("the cancelled dialog",
                   lambda: "SPEAK_BLOCKING@56 Cancelled" in after(s.requests(), question))
        if file_bytes(prog) != first:
            raise Failure("the refused overwrite changed prog.bas")
        if s.requests().count(SAVED) != 1:
            raise Failure("a second saved announcement: %r" % s.requests())

        # Ctrl+S: the current name, no dialog.
        s.key("ctrl+s")
        wait_until("the second saved announcement", lambda: s.requests().count(SAVED) == 2)
        second = file_bytes(prog)
        if second == first:
            raise Failure("Ctrl+S did not write the changed program")
        wait_until("the mode after the second save",
                   lambda: "SPEAK_PURGE Interactive mode" in after(after(s.requests(), SAVED)[1:], SAVED))
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (save_as_then_save,):
        scenario(binary)
        print("passed:", scenario.__name__)
