"""Saving over a file the user may not write, as an ordinary user (nobody,
when the tests run as root): a program loaded from a file of mode 0444 and
given a line in the editor, Ctrl+S there says in the error box why it could
not be saved, and the typed SAVE says so on the screen; the file, and a hard
link to it, keep the old program, and "saved" is never said."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, type_echoed, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
LOADED = "SPEAK_BLOCKING@56 Text file 'prot.txt' loaded into the editor"
PROGRAM = b"10 PRINT 1\r\n"
NOBODY = 65534


def as_ordinary_user(s, *paths):
    """Makes the session run as nobody when the tests run as root, with its
    folders and `paths` (and what they hold) its own."""
    if os.geteuid() != 0:
        return
    for top in (s.dir, *paths):
        for root, dirs, files in os.walk(top):
            for name in dirs + files:
                os.lchown(os.path.join(root, name), NOBODY, NOBODY)
        os.chown(top, NOBODY, NOBODY)
    s.wrapper = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--"]


def unchanged(path, first):
    st = os.stat(path)
    with open(path, "rb") as f:
        return (f.read(), st.st_ino, st.st_mode & 0o7777) == (PROGRAM, first.st_ino, 0o444)


def refused_both_ways(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    prog = os.path.join(folder, "prot.txt")
    with open(prog, "wb") as f:
        f.write(PROGRAM)
    os.chmod(prog, 0o444)
    os.link(prog, os.path.join(folder, "other.txt"))
    first = os.stat(prog)
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    as_ordinary_user(s, folder)
    try:
        s.start()
        if s.wrapper and os.stat("/proc/%d" % s.proc.pid).st_uid != NOBODY:
            raise Failure("the program does not run as nobody")
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type('LOAD "prot.txt"')
        s.key("Return")
        wait_until("the load report", lambda: LOADED in s.requests())
        wait_until("the mode after it", lambda: "SPEAK_PURGE Interactive mode" in after(s.requests(), LOADED))

        focus = len(s.focus_changes())
        s.key("ctrl+F6")
        s.wait_focus("editor", focus)
        s.key("ctrl+End")
        type_echoed(s, "20 PRINT 2")
        focus = len(s.focus_changes())
        start = len(s.requests())
        s.key("ctrl+s")
        error = ("SPEAK_BLOCKING@56 Error. ERROR saving file: %s: Permission denied. Press Enter." % prog)
        heard = wait_until("the outcome of Ctrl+S", lambda: [r for r in s.requests()[start:]
                                                              if "saved" in r or "ERROR" in r])
        if heard != [error]:
            raise Failure("after Ctrl+S heard %r, expected %r" % (heard, error))
        s.focus_box("Error")
        s.key("Return")
        s.wait_focus("editor", focus + s.focus_changes()[focus:].index("dialog") + 1)
        if not unchanged(prog, first) or not unchanged(os.path.join(folder, "other.txt"), first):
            raise Failure("Ctrl+S changed the file: %r" % sorted(os.listdir(folder)))

        focus = len(s.focus_changes())
        s.key("ctrl+F6")
        s.wait_focus("input_field", focus)
        s.wait_prompt()
        shown = s.screen()
        s.type('SAVE "prot.txt"')
        s.key("Return")
        wanted = "ERROR: Cannot save file: %s: Permission denied" % prog
        # The output area breaks long lines at its width.
        wait_until("the typed SAVE's outcome",
                   lambda: s.screen().startswith(shown) and "Ready\n" in s.screen()[len(shown):])
        typed = s.screen()[len(shown):].replace("\n", "")
        if wanted not in typed or "saved" in typed:
            raise Failure("after the typed SAVE the screen shows %r, expected %r" % (typed, wanted))
        if not unchanged(prog, first) or not unchanged(os.path.join(folder, "other.txt"), first):
            raise Failure("the typed SAVE changed the file: %r" % sorted(os.listdir(folder)))
        if sorted(os.listdir(folder)) != ["other.txt", "prot.txt"]:
            raise Failure("files left in the folder: %r" % sorted(os.listdir(folder)))
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (refused_both_ways,):
        scenario(binary)
        print("passed:", scenario.__name__)
