"""Every way out ends cleanly: Alt+F4 after PRINT 2+2, SYSTEM, Alt+F4 while a long line is still being said, and SIGTERM. Each ends at once
with its status; built with the sanitizers, the program leaves no report (the
session reads their log when it closes), so the audio device and the
workers are gone before the process tears down what they use."""
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def typed(s, line, screen_after):
    s.type(line)
    s.key("Return")
    s.wait_screen(screen_after)


def close_by_alt_f4(s):
    s.key("alt+F4")
    status = s.wait_exit(limit=10.0)
    if status != 0:
        raise Failure("exit status %d after Alt+F4 (%s)" % (status, s.ended_how()))


def print_then_close(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        typed(s, "PRINT 2+2", GREETING + "PRINT 2+2\n 4\nReady\n")
        close_by_alt_f4(s)
    finally:
        s.close()


def system_ends(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("SYSTEM")
        s.key("Return")
        status = s.wait_exit(limit=10.0)
        if status != 0:
            raise Failure("exit status %d after SYSTEM (%s)" % (status, s.ended_how()))
        if not any(r.endswith(" Ahoj") for r in s.requests()):
            raise Failure("no farewell before the end: %r" % s.requests()[-5:])
    finally:
        s.close()


def close_while_speaking(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type('SAY "' + "a long line for the speech to be busy with " * 6 + '"')
        s.key("Return")
        wait_until("the line taken", lambda: any("busy with" in r for r in s.requests()))
        close_by_alt_f4(s)
    finally:
        s.close()


def terminated(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.proc.send_signal(signal.SIGTERM)
        status = s.wait_exit(limit=10.0)
        if status != -signal.SIGTERM:
            raise Failure("ended with %s after SIGTERM" % s.ended_how())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (print_then_close, system_ends, close_while_speaking, terminated):
        scenario(binary)
        print("passed:", scenario.__name__)
