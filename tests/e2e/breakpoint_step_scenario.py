"""A program debugged by ear: written in the editor, breakpoints set with F9
on two lines and read back with Ctrl+F9, run with F1 until it stops at the
first breakpoint, then stepped with Ctrl+F4: each step says the next line,
and the caret stands on it (Ctrl+Shift+G and the arrows read it)."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, press, start_in_editor, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def press_hearing(s, key, request, limit=10.0):
    """Presses `key` and waits until `request` is among what was heard after
    it (a run says more: its output, "Running")."""
    start = len(s.requests())
    s.key(key)
    try:
        wait_until(key, lambda: request in heard_after(s, start), limit)
    except Failure:
        raise Failure("after %s heard %r, expected %r among them" % (key, heard_after(s, start), request))


def debug_by_ear(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, GREETING)
        for i, line in enumerate(['10 PRINT "A"', '20 PRINT "B"', '30 PRINT "C"', "40 END"]):
            start = len(s.requests())
            s.type(line)
            wait_until("the echo of " + line, lambda: len(heard_after(s, start)) >= len(line))
            if i < 3:
                s.key("Return")
        time.sleep(0.2)

        press(s, "ctrl+Home", ['SPEAK_PURGE 10 PRINT "A"'])
        press(s, "Down", ['SPEAK_PURGE 20 PRINT "B"'])
        press(s, "F9", ["SPEAK_PURGE Breakpoint added at line 20."])
        press(s, "Down", ['SPEAK_PURGE 30 PRINT "C"'])
        press(s, "Down", ["SPEAK_PURGE 40 END"])
        press(s, "F9", ["SPEAK_PURGE Breakpoint added at line 40."])
        press(s, "ctrl+F9", ["SPEAK_PURGE Breakpoints are set at lines 20 and 40."])

        # F1 runs until the breakpoint on line 20: line 10 printed, 20 not.
        focus_mark = len(s.focus_changes())
        press_hearing(s, "F1", "SPEAK_BLOCKING@56 Program interrupted by breakpoint at line 20. Ready")
        s.wait_screen('A\nProgram interrupted by breakpoint at line 20.\nReady\n')
        s.wait_focus("input_field", since=focus_mark)

        # The step executes line 20 despite its breakpoint and stops before 30.
        focus_mark = len(s.focus_changes())
        press_hearing(s, "ctrl+F4", 'SPEAK_PURGE Next line: 30 PRINT "C"')
        s.wait_screen('A\nProgram interrupted by breakpoint at line 20.\nReady\nB\nNext line: 30 PRINT "C"\n')
        s.wait_focus("input_field", since=focus_mark)

        # The caret stands on line 30: going to the current line reads it.
        focus_mark = len(s.focus_changes())
        press_hearing(s, "ctrl+shift+g", 'SPEAK_PURGE 30 PRINT "C"')
        s.wait_focus("editor", since=focus_mark)

        # In editor mode the next step stays there; the step stops before 40
        # as a step (the breakpoint there is not the reason).
        focus_mark = len(s.focus_changes())
        press_hearing(s, "ctrl+F4", "SPEAK_PURGE Next line: 40 END")
        s.wait_focus("editor", since=focus_mark)
        press(s, "Up", ['SPEAK_PURGE 30 PRINT "C"'])

        press(s, "shift+F9", ["SPEAK_PURGE All breakpoints have been removed."])
        press(s, "ctrl+F9", ["SPEAK_PURGE No breakpoints have been set."])
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (debug_by_ear,):
        scenario(binary)
        print("passed:", scenario.__name__)
