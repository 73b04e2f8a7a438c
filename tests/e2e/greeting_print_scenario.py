"""The window opens titled in the saved language, greets, and answers
PRINT 2+2 with the click, "4" and "Ready"; a power-off line ends the
program with status 0. Without a display it says so and ends with 1."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def no_display(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        env = {k: v for k, v in s.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        out = subprocess.run([binary], env=env, capture_output=True, text=True, timeout=30)
        if out.returncode != 1:
            raise Failure("exit status %d without a display" % out.returncode)
        if out.stdout != "No display is available, so the window cannot be shown.\n":
            raise Failure("printed %r" % out.stdout)
    finally:
        s.close()


def greeting_and_print(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        if s.title() != "Tolvan Basic Interpreter":
            raise Failure("title %r" % s.title())
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        s.type("PRINT 2+2")
        s.key("Return")
        s.wait_screen(GREETING + "PRINT 2+2\n 4\nReady\n")
        # The greeting's speech holds "Ready" too: wait for the line's own.
        wait_until("the line's Ready", lambda: "SPEAK_PURGE Ready" in after(s.requests(), "CLICK 2"))
        wait_until("its speech", lambda: sum("Ready" in e["text"] for e in s.spoken()) >= 2)
        # The click cuts the speech under way before the line's own output.
        heard = after(s.requests(), "CLICK 2")[:4]
        if heard != ["CLICK 2", "INTERRUPT", "SPEAK_BLOCKING@56 4", "SPEAK_PURGE Ready"]:
            raise Failure("requests after Enter: %r" % heard)
        texts = [e["text"] for e in s.spoken()]
        greeting_at = next(i for i, t in enumerate(texts) if "Tolvan Basic Interpreter" in t)
        four_at = next(i for i, t in enumerate(texts) if ">4<" in t or t == "4")
        ready_at = max(i for i, t in enumerate(texts) if "Ready" in t)
        if not greeting_at < four_at < ready_at:
            raise Failure("spoken out of order: %r" % texts)
        s.type("OUT 184,0")
        s.key("Return")
        status = s.wait_exit()
        if status != 0:
            raise Failure("exit status %d after the power-off" % status)
    finally:
        s.close()


def czech_title(binary):
    s = Session(binary, settings={"language": "xx"})  # unknown codes mean Czech
    try:
        s.start()
        if s.title() != "Překladač Tolvan Basicu":
            raise Failure("title %r" % s.title())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (no_display, greeting_and_print, czech_title):
        scenario(binary)
        print("passed:", scenario.__name__)
