"""A command key acts after the lines typed before it: two program lines
and F1 typed in one quick burst, twenty times over, always run both lines;
F1 never runs the program before the second line has been stored.
KEY_DELAY_MS sets the pause between the keys of a burst (5 ms)."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until, xdotool  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
ROUNDS = 20
BOTH = " 111\n 222\nReady\n"
HEARD = ["SPEAK_BLOCKING@56 Running", "SPEAK_BLOCKING@56 111", "SPEAK_BLOCKING@56 222", "SPEAK_BLOCKING@56 Ready"]
KEY_DELAY_MS = int(os.environ.get("KEY_DELAY_MS", "5"))


def keys_of(text):
    """xdotool's key names for typing `text`."""
    names = {" ": "space", "\n": "Return"}
    return [names.get(ch, ch) for ch in text]


def burst_then_f1(binary):
    s = Session(binary, settings={"language": "en"})
    results = []
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        for _ in range(ROUNDS):
            # The previous round's program is forgotten, so a dropped line
            # cannot be made up for by the one stored before.
            s.type("NEW\n")
            try:
                wait_until("NEW's prompt", lambda: s.screen().endswith("NEW\nReady\n"))
            except Failure:
                raise Failure("after NEW the screen is %r, heard %r" % (s.screen(), s.requests()[-8:]))
            wait_until("the field's focus", lambda: s.focus_changes()[-1:] == ["input_field"])
            time.sleep(0.2)
            focus_before = len(s.focus_changes())
            heard_before = len(s.requests())
            # One burst of keys: F1 follows the second Enter at once.
            xdotool("key", "--delay", str(KEY_DELAY_MS), *keys_of("10 PRINT 111\n20 PRINT 222\n"), "F1")
            try:
                # The run's end gives the field the keyboard back.
                s.wait_focus("input_field", since=focus_before, limit=10.0)
                wait_until("the run's end", lambda: s.screen().endswith("Ready\n") and "111" in s.screen(),
                           limit=5.0)
            except Failure:
                pass
            time.sleep(0.3)
            heard = [r for r in s.requests()[heard_before:] if r.startswith("SPEAK_")]
            results.append((s.screen(), heard[heard.index(HEARD[0]):] if HEARD[0] in heard else heard))
        kept = sum(1 for screen, heard in results if screen == BOTH and heard == HEARD)
        print("kept every line in %d of %d bursts" % (kept, ROUNDS))
        if kept != ROUNDS:
            lost = [result for result in results if result != (BOTH, HEARD)]
            raise Failure("kept every line in %d of %d bursts; the others showed %r" % (kept, ROUNDS, lost))
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (burst_then_f1,):
        scenario(binary)
        print("passed:", scenario.__name__)
