"""The keys of a running program in the real program: a BASIC loop prints
the code of every key KEY$ gives it while xdotool presses keys: letters,
Enter, Backspace, Delete, Escape, F6 to F8, Ctrl+Shift+letter, a dead key
composing a letter; Shift+F2 pauses and the key that resumes goes nowhere
else. Keys held and released (keydown, keyup) give the arrow and Space
codes and show in the keyboard ports INP(137), INP(138) and INP(140)."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until, xdotool  # noqa: E402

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


PORTS_PROGRAM = ("10 K$=KEY$", '20 IF K$<>"" THEN PRINT "K";ASC(K$)',
                 '30 P$=STR$(INP(137))+","+STR$(INP(138))+","+STR$(INP(140))',
                 '40 IF P$<>Q$ THEN PRINT "P";P$:Q$=P$', "50 GOTO 10")

# Held keys: xdotool actions, then the lines the program prints for them
# (blanks removed): K and the code stored, P and the three ports.
HELD = [
    (["keydown Return"], ["K13", "P0,128,0"]),
    (["keyup Return"], ["P0,0,0"]),
    (["keydown BackSpace"], ["K8", "P0,32,0"]),
    (["keyup BackSpace"], ["P0,0,0"]),
    (["keydown Left"], ["P0,0,4", "K132"]),
    (["keydown Up"], ["P0,0,5", "K133"]),
    (["keyup Up", "keyup Left"], ["P0,0,4", "P0,0,0"]),
    (["keydown space"], ["P128,0,0"]),
    (["keyup space"], ["K32", "P0,0,0"]),
    (["keydown shift"], ["P0,0,64"]),
    (["keyup shift"], ["P0,0,0"]),
    (["keydown space", "keydown Left"], ["P128,0,0", "P128,0,4", "K164"]),
    (["keyup Left", "keyup space"], ["P128,0,0", "P0,0,0"]),
]


def printed_lines(s):
    return [line.replace(" ", "") for line in s.screen().split("\n") if line[:1] in ("K", "P")]


def printed_codes(s):
    return [int(line[1:]) for line in s.screen().split("\n") if line.startswith("K ") and line[2:].strip().isdigit()]


def started_run(binary, program=PROGRAM):
    s = Session(binary, settings={"language": "en"})
    s.start()
    s.wait_screen(GREETING)
    s.wait_prompt()
    for line in program:
        # Each line is taken and the prompt is back before the next one, as
        # a user who listens would type.
        prompts = s.screen().count("Ready")
        s.type(line)
        s.key("Return")
        wait_until("the prompt after " + repr(line), lambda: s.screen().count("Ready") > prompts, limit=10.0)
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


def held_keys_and_ports(binary):
    s = started_run(binary, PORTS_PROGRAM)
    try:
        wait_until("the ports at rest", lambda: printed_lines(s) == ["P0,0,0"], limit=5.0)
        for actions, lines in HELD:
            for action in actions:
                xdotool(*action.split())
                time.sleep(0.15)
            # The program reads the key and the ports at different moments,
            # so one step's lines may come in either order; nothing else
            # may follow them.
            def step_done():
                return sorted(printed_lines(s)[-len(lines):]) == sorted(lines)
            try:
                wait_until(repr(actions), step_done, limit=5.0)
            except Failure:
                raise Failure("after %r: printed %r, expected %r last" % (actions, printed_lines(s), lines))
        s.key("shift+F1")
        wait_until("the end of the run", lambda: "Program interrupted" in s.screen())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (codes_for_keys, pause_and_resume, held_keys_and_ports):
        scenario(binary)
        print("passed:", scenario.__name__)
