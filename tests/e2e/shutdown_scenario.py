"""Closing: POKE 100,7 then Alt+F4 ends the program with status 0 and
ram.dat holding exactly that byte; Alt+F4 while 10 GOTO 10 runs stops the
run first and then closes, after N answers the question about the typed
program, which was never saved."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, now_ms, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def ram_file(s):
    return os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "ram.dat")


def poke_then_close(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("POKE 100,7")
        s.key("Return")
        s.wait_screen(GREETING + "POKE 100,7\nReady\n")
        s.key("alt+F4")
        status = s.wait_exit()
        if status != 0:
            raise Failure("exit status %d" % status)
        with open(ram_file(s), encoding="utf-8") as f:
            text = f.read()
        if json.loads(text) != {"100": 7}:
            raise Failure("ram.dat holds %r" % text)
    finally:
        s.close()


def close_during_a_run(binary):
    s = Session(binary, settings={"language": "en", "announce_running_on_start": False})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("10 GOTO 10")
        s.key("Return")
        s.wait_screen(GREETING + "10 GOTO 10\nReady\n")
        wait_until("the prompt", lambda: "SPEAK_PURGE Ready" in s.requests())
        s.key("F1")
        wait_until("the run", lambda: s.screen() == "")
        s.key("alt+F4")
        asked = wait_until("the save question", lambda: next(
            (e for e in s.spoken() if "Program has been modified." in e["text"]), None))
        s.focus_box("Save changes")
        # The question a run's end brings takes no key typed on before it
        # could be heard: the user answers once its words have begun.
        while now_ms() < asked["time_ms"] + 700:
            time.sleep(0.02)
        s.key("n")
        status = s.wait_exit()
        if status != 0:
            raise Failure("exit status %d" % status)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (poke_then_close, close_during_a_run):
        scenario(binary)
        print("passed:", scenario.__name__)
