"""The keys of a running program in the real program: a BASIC loop prints
the code of every key KEY$ gives it while xdotool presses keys: letters,
Enter, Backspace, Delete, Escape, F6 to F8, Ctrl+Shift+letter, a dead key
composing a letter; Shift+F2 pauses and the key that resumes goes nowhere
else."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
PROGRAM = ("10 K$=KEY$", '20 IF K$<>"" THEN PRINT "K";ASC(K$)', "30 GOTO 10")

# xdotool keys, then the codes the program prints for them.
KEYS = [
    (["a"], [97]),
    (["shift+z"], [90]),
    (["Return"], [13]),
    (["KP_Enter"], [13]),
    (["F8"], [13]),
    (["BackSpace"], [8]),
    (["shift+BackSpace"], [25]),
    (["shift+F6"], [25]),
    (["Delete"], [7]),
    (["F7"], [7]),
    (["Escape"], [27]),
    (["ctrl+shift+a"], [1]),
    (["ctrl+shift+z"], [26]),
    # Ctrl+letter without Shift is nothing for the program; the next key is.
    (["ctrl+q", "b"], [98]),
    # A dead key composes the letter that follows it.
    (["dead_acute", "e"], [233]),
]


def printed_codes(s):
    return [int(line[1:]) for line in s.screen().split("\n") if line.startswith("K ") and line[2:].strip().isdigit()]


def started_run(binary):
    s = Session(binary, settings={"language": "en"})
    s.start()
    s.wait_screen(GREETING)
    s.wait_prompt()
    for line in PROGRAM:
        s.type(line)
        s.key("Return")
    s.type("RUN")
    s.key("Return")
    # The run has the keys once its screen was cleared.
    wait_until("the run", lambda: "Ready" not in s.screen())
    time.sleep(0.3)
    return s


def codes_for_keys(binary):
    s = started_run(binary)
    try:
        expected = []
        for keys, codes in KEYS:
            for key in keys:
                s.key(key)
            expected += codes
            try:
                # Fewer lines than the screen's 24: all of them stay.
                wait_until(repr(keys), lambda: printed_codes(s) == expected, limit=5.0)
            except Failure:
                raise Failure("after %r: printed %r, expected %r" % (keys, printed_codes(s), expected))
        s.key("shift+F1")
        wait_until("the end of the run", lambda: "Program interrupted" in s.screen())
    finally:
        s.close()


def pause_and_resume(binary):
    s = started_run(binary)
    try:
        s.key("shift+F2")
        s.wait_spoken("Paused. Press any key to continue.")
        # The resuming key is no key for the program.
        s.key("Delete")
        time.sleep(0.3)
        s.key("x")
        wait_until("x after the resume", lambda: printed_codes(s) == [120], limit=5.0)
        s.key("shift+F1")
        wait_until("the end of the run", lambda: "Program interrupted" in s.screen())
    except Failure:
        raise Failure("printed %r" % printed_codes(s))
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (codes_for_keys, pause_and_resume):
        scenario(binary)
        print("passed:", scenario.__name__)
