"""Closing with a changed program: a line typed in the editor, then Alt+F4
speaks the question about unsaved changes; Escape answers Cancel and the
program goes on; Alt+F4 again and N end it with status 0 and no file
written."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
QUESTION = ("Program has been modified. Do you want to save it before exiting? "
            "Press Enter for Yes, N for No, or Escape to Cancel.")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def times_asked(s):
    return sum(1 for r in s.requests() if r == "SPEAK_BLOCKING@56 " + QUESTION)


def cancel_then_no(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        home_before = files_under(s.home)

        s.key("ctrl+F6")
        wait_until("the editor", lambda: "SPEAK_PURGE Blank" in s.requests())
        s.type("10 PRINT 1")
        wait_until("the echo", lambda: s.requests()[-1:] == ["SPEAK_PURGE 1"])

        s.key("alt+F4")
        wait_until("the question", lambda: times_asked(s) == 1)
        s.focus_box("Save changes")
        mark = len(s.requests())
        s.key("Escape")
        wait_until("conversational mode", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[mark:])
        if s.proc.poll() is not None:
            raise Failure("Escape ended the program")

        s.key("alt+F4")
        wait_until("the question again", lambda: times_asked(s) == 2)
        s.focus_box("Save changes")
        s.key("n")
        status = s.wait_exit()
        if status != 0:
            raise Failure("exit status %d" % status)
        written = [f for f in files_under(s.home) if f not in home_before]
        if written:
            raise Failure("files written: %r" % written)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (cancel_then_no,):
        scenario(binary)
        print("passed:", scenario.__name__)
