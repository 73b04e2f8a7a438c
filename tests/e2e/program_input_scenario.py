"""Program INPUT heard and shown: a prompt for two variables, a wrong number
refused with "Please re-type" and asked again under "Enter data", the
answers printed. Shift+F1 while INPUT waits ends the run there, with
nothing more of the line heard or shown. Then typing under the Czech
keyboard layout: a letter of the number row and a letter composed with the
dead caron are echoed by voice and reach the program as typed."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402


def requests_since(s, count):
    return s.requests()[count:]


def wait_request(s, count, request, limit=15.0):
    return wait_until(repr(request), lambda: request in requests_since(s, count), limit)


def in_order(items, wanted):
    it = iter(items)
    return all(any(x == w for x in it) for w in wanted)


def enter(s, text):
    s.type(text)
    s.key("Return")


def start_with_lines(s, lines):
    """Starts the program and types `lines`, each taken before the next."""
    s.start()
    s.wait_spoken("Tolvan Basic Interpreter")
    s.wait_prompt()
    for line in lines:
        prompts = s.screen().count("Ready")
        enter(s, line)
        wait_until("the prompt after " + repr(line), lambda: s.screen().count("Ready") > prompts)


def several_variables_with_a_retyped_answer(binary):
    s = Session(binary, settings={"language": "en", "announce_running_on_start": False})
    try:
        start_with_lines(s, ('10 INPUT "NAME, AGE";N$,A', "20 PRINT N$;A"))
        mark = len(s.requests())
        focus = len(s.focus_changes())
        enter(s, "RUN")
        wait_request(s, mark, "SPEAK_BLOCKING@56 NAME, AGE")
        wait_until("the prompt on the screen", lambda: s.screen().endswith("NAME, AGE"))
        # The run took the keyboard; INPUT gives the field back for the answer.
        s.wait_focus("other", focus)
        s.wait_focus("input_field", focus + s.focus_changes()[focus:].index("other") + 1)
        mark = len(s.requests())
        focus = len(s.focus_changes())
        enter(s, "Ann, x")
        wait_request(s, mark, "SPEAK_BLOCKING@56 Enter data")
        # The click and the speech are taken by two workers: each queue keeps
        # its own order, the two between them need not.
        heard = requests_since(s, mark)
        if "CLICK 2" not in heard or not in_order(
                heard, ["SPEAK_BLOCKING@56 Please re-type", "SPEAK_BLOCKING@56 Enter data"]):
            raise Failure("after the wrong answer: %r" % requests_since(s, mark))
        wait_until("the second prompt on the screen", lambda: s.screen().endswith("Enter data"))
        mark = len(s.requests())
        enter(s, "30")
        wait_request(s, mark, "SPEAK_PURGE Ready")
        expected = "NAME, AGEAnn, x\nPlease re-type\nEnter data30\nAnn 30\nReady\n"
        try:
            wait_until("the answers on the screen", lambda: s.screen().endswith(expected), limit=5.0)
        except Failure:
            raise Failure("screen %r, expected it to end with %r" % (s.screen(), expected))
        heard = requests_since(s, mark)
        if "CLICK 2" not in heard or not in_order(heard, ["SPEAK_BLOCKING@56 Ann 30", "SPEAK_PURGE Ready"]):
            raise Failure("after the answer: %r" % requests_since(s, mark))
    finally:
        s.close()


def interrupt_while_input_waits(binary):
    """Shift+F1 while INPUT waits for its line ends the run there: nothing
    more of the line is shown or heard, only the interrupt message."""
    s = Session(binary, settings={"language": "en", "announce_running_on_start": False})
    try:
        start_with_lines(s, ('10 INPUT A$: PRINT "STILL RUNNING": A=ASC(A$)', '20 PRINT "NEXT LINE"'))
        mark = len(s.requests())
        focus = len(s.focus_changes())
        enter(s, "RUN")
        wait_request(s, mark, "SPEAK_BLOCKING@56 Enter data")
        # The run clears the output area; the prompt is all it shows.
        s.wait_screen("Enter data")
        s.wait_focus("input_field", focus + s.focus_changes()[focus:].index("other") + 1)
        mark = len(s.requests())
        s.key("shift+F1")
        interrupted = "SPEAK_PURGE Program interrupted at line 10. Ready"
        wait_request(s, mark, interrupted)
        # Anything the rest of the line printed would come right after the stop.
        time.sleep(0.5)
        heard = [r for r in requests_since(s, mark) if r.startswith("SPEAK")]
        if heard != [interrupted]:
            raise Failure("after Shift+F1 heard %r" % heard)
        screen = s.screen()
        shown = ["Enter data", "Program interrupted at line 10.\nReady\n"]
        if (not screen.startswith(shown[0]) or not screen.endswith(shown[1])
                or len(screen) != len(shown[0]) + len(shown[1])):
            raise Failure("screen %r, expected only %r" % (screen, shown))
    finally:
        s.close()


def czech_layout_with_a_dead_key(binary):
    subprocess.run(["setxkbmap", "cz"], check=True, timeout=10)
    s = Session(binary, settings={"language": "cs"})
    try:
        s.start()
        s.wait_spoken("Tolvan")
        s.wait_prompt()
        s.type('PRINT "')
        mark = len(s.requests())
        # The keys of the Czech layout themselves: ě on the number row, and
        # the dead caron (Shift with the key right of =) before d.
        s.key("ecaron")
        wait_request(s, mark, "SPEAK_PURGE ě")
        mark = len(s.requests())
        s.key("dead_caron", "d")
        wait_request(s, mark, "SPEAK_PURGE ď")
        echoed = [r for r in requests_since(s, mark) if r.startswith("SPEAK_PURGE")]
        if echoed != ["SPEAK_PURGE ď"]:
            raise Failure("the dead key and d were echoed as %r" % echoed)
        s.type('"')
        mark = len(s.requests())
        s.key("Return")
        wait_request(s, mark, "SPEAK_BLOCKING@56 ěď")
        wait_until("the line and its output", lambda: 'PRINT "ěď"\něď\n' in s.screen())
    finally:
        s.close()
        subprocess.run(["setxkbmap", "us"], timeout=10)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (several_variables_with_a_retyped_answer, interrupt_while_input_waits,
                     czech_layout_with_a_dead_key):
        scenario(binary)
        print("passed:", scenario.__name__)
