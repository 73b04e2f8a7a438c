"""Names as long as the file system takes (255 bytes) are saved: SAVE of a
251-character name writes its 255-byte .bas, and Ctrl+S of a 255-byte .txt
(Czech letters) that the program has just opened from its list writes it
again under that name, with no temporary file left beside it."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def save_a_251_character_name(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    name = "n" * 251
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nReady\n")
        s.type('SAVE "%s"' % name)
        s.key("Return")
        # The output area breaks long lines at its width.
        def shown():
            return s.screen()[len(GREETING):].replace("\n", "")
        wait_until("the save's report", lambda: "saved." in shown() or "ERROR" in shown())
        if "File '%s.bas' saved." % name not in shown():
            raise Failure("screen is %r" % shown())
        if os.listdir(folder) != [name + ".bas"]:
            raise Failure("the folder holds %r" % os.listdir(folder))
        if len((name + ".bas").encode()) != 255:
            raise Failure("the name is not 255 bytes long")
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


def ctrl_s_of_an_opened_255_byte_text(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    name = "ř" * 125 + "a.txt"
    assert len(name.encode()) == 255
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(b'10 PRINT "HI"\r\n')
    first_inode = os.stat(path).st_ino
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    loaded = "SPEAK_BLOCKING@56 Text file '%s' loaded into the editor" % name
    saved = "SPEAK_BLOCKING@56 Program saved to '%s'." % name
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.key("ctrl+o")
        wait_until("the list's only file", lambda: "SPEAK_PURGE " + name in s.requests())
        s.key("Return")
        wait_until("the load report", lambda: any(r.startswith(loaded) for r in s.requests()))
        wait_until("the mode after it", lambda: "SPEAK_PURGE Interactive mode" in
                   after(s.requests(), next(r for r in s.requests() if r.startswith(loaded))))
        s.key("ctrl+s")
        wait_until("the saved announcement",
                   lambda: saved in s.requests() or any("ERROR" in r for r in s.requests()))
        if saved not in s.requests():
            raise Failure("heard %r" % [r for r in s.requests() if "ERROR" in r])
        if os.stat(path).st_ino == first_inode:
            raise Failure("the file was not written anew")
        with open(path, "rb") as f:
            if f.read() != b'10 PRINT "HI"\r\n':
                raise Failure("the file's text changed")
        if os.listdir(folder) != [name]:
            raise Failure("the folder holds %r" % os.listdir(folder))
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (save_a_251_character_name, ctrl_s_of_an_opened_255_byte_text):
        scenario(binary)
        print("passed:", scenario.__name__)
