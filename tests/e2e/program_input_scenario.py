"""Program INPUT heard and shown: a prompt for two variables, a wrong number
refused with "Please re-type" and asked again under "Enter data", the
answers printed. A name typed at a person's pace while the prompt, or a
PRINT before it, is being said is the answer, its first letter too. Shift+F1 while INPUT waits ends the run there, with
nothing more of the line heard or shown, the message on rows of its own
below the prompt (as the review reads them); so is "Ready" after an INPUT
typed as a command. Then typing under the Czech keyboard layout: a letter
of the number row and a letter composed with the dead caron are echoed by
voice and reach the program as typed."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, now_ms, step, typed_line, voice_since, wait_until, xdotool  # noqa: E402


def requests_since(s, count):
    return s.requests()[count:]


def wait_request(s, count, request, limit=15.0):
    return wait_until(repr(request), lambda: request in requests_since(s, count), limit)


def in_order(items, wanted):
    it = iter(items)
    return all(any(x == w for x in it) for w in wanted)


def screens_since(s, first):
    """The output area's texts in the trace, from the last time it showed
    `first` on."""
    screens = [e["text"] for e in s.trace() if e.get("source") == "screen"]
    if first not in screens:
        return screens
    return screens[len(screens) - 1 - screens[::-1].index(first):]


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
        wait_request(s, mark, "SPEAK_BLOCKING@56 Ready")
        expected = "NAME, AGEAnn, x\nPlease re-type\nEnter data30\nAnn 30\nReady\n"
        try:
            wait_until("the answers on the screen", lambda: s.screen().endswith(expected), limit=5.0)
        except Failure:
            raise Failure("screen %r, expected it to end with %r" % (s.screen(), expected))
        heard = requests_since(s, mark)
        if "CLICK 2" not in heard or not in_order(heard, ["SPEAK_BLOCKING@56 Ann 30", "SPEAK_BLOCKING@56 Ready"]):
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
        focus = len(s.focus_changes())
        s.key("shift+F1")
        interrupted = "SPEAK_PURGE Program interrupted at line 10. Ready"
        wait_request(s, mark, interrupted)
        # Anything the rest of the line printed would come right after the stop.
        time.sleep(0.5)
        heard = [r for r in requests_since(s, mark) if r.startswith("SPEAK")]
        if heard != [interrupted]:
            raise Failure("after Shift+F1 heard %r" % heard)
        # The message begins a row of its own below the waiting prompt: the
        # screen went from the prompt straight to the two rows under it.
        ended = "Enter data\nProgram interrupted at line 10.\nReady\n"
        screens = screens_since(s, "Enter data")
        if screens != ["Enter data", ended]:
            raise Failure("the screen went %r, expected %r" % (screens, ["Enter data", ended]))
        # The review sees the same rows.
        s.wait_focus("input_field", focus)
        s.wait_prompt()
        mark = len(s.requests())
        s.key("Up")
        wait_request(s, mark, "SPEAK_PURGE Ready")
        for keys, row in ((("ctrl+Home",), "Enter data"), (("Down",), "Program interrupted at line 10."),
                          (("Down",), "Ready")):
            step(s, keys, "SPEAK_PURGE " + row)
        mark = len(s.requests())
        s.key("Escape")
        wait_request(s, mark, "SOUND_THEN_TTS 290:435/100/5 End of virtual screen")
        s.wait_screen(ended)
    finally:
        s.close()


def ready_after_a_typed_input_that_was_interrupted(binary):
    """INPUT typed as a command and ended by Shift+F1: "Ready" begins a row
    of its own below the prompt, and is what is said."""
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        mark = len(s.requests())
        enter(s, "INPUT X")
        wait_request(s, mark, "SPEAK_BLOCKING@56 Enter data")
        prompt = "Tolvan Basic Interpreter\nReady\nINPUT X\nEnter data"
        s.wait_screen(prompt)
        mark = len(s.requests())
        s.key("shift+F1")
        wait_request(s, mark, "SPEAK_PURGE Ready")
        s.wait_screen(prompt + "\nReady\n")
        time.sleep(0.3)
        heard = [r for r in requests_since(s, mark) if r.startswith("SPEAK")]
        if heard != ["SPEAK_PURGE Ready"]:
            raise Failure("after Shift+F1 heard %r" % heard)
        screens = screens_since(s, prompt)
        if screens != [prompt, prompt + "\nReady\n"]:
            raise Failure("the screen went %r" % screens)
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


def answers_typed_while_the_run_speaks(binary):
    """The first letter cuts what is being said and is still the answer's."""
    english = "PLEASE TYPE YOUR FULL NAME"
    cases = (  # language, lines before the INPUT, its prompt, the words the keys cut, ...
        ("en", [], english, english, "BOB", "HI", "Ready"),
        ("cs", [], "NAPISTE SVE CELE JMENO", "NAPISTE SVE CELE JMENO", "EVA", "AHOJ", "Připraven"),
        ("en", ['5 PRINT "WELCOME TO THE NAME PROGRAM"'], english, "WELCOME TO THE NAME PROGRAM", "BOB", "HI", "Ready"),
    )
    for language, before, prompt, cut, name, greeting, ready in cases:
        program = before + ['10 INPUT "%s";N$' % prompt, '20 PRINT "%s ";N$' % greeting]
        s = Session(binary, settings={"language": language, "announce_running_on_start": False},
                    extra_env={"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"})
        try:
            s.start()
            wait_until("the greeting", lambda: s.screen().endswith(ready + "\n"), limit=30)
            for line in program:
                prompts = s.screen().count(ready)
                typed_line(s, line)
                wait_until("the prompt after " + line, lambda: s.screen().count(ready) > prompts, limit=30)
            start = now_ms()
            typed_line(s, "RUN")
            said = wait_until("the words the keys cut", lambda: next(
                (u for u in voice_since(s, start) if u["text"] == cut), None), limit=30)
            # A person's pace: about 200 ms from key to key.
            xdotool("type", "--delay", "400", name)
            s.key("Return")
            answered = "%s%s\n%s %s\n" % (prompt, name, greeting, name)
            try:
                wait_until("the answer", lambda: answered in s.screen(), limit=30)
            except Failure:
                raise Failure("%s: screen %r, heard %r" % (language, s.screen(), voice_since(s, start)))
            said = next(u for u in voice_since(s, start) if u["at"] == said["at"])
            if said["cut_at"] is None:
                raise Failure("%s: the keys came after %r was said: %r" % (language, cut, voice_since(s, start)))
        finally:
            s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (several_variables_with_a_retyped_answer, interrupt_while_input_waits,
                     ready_after_a_typed_input_that_was_interrupted, czech_layout_with_a_dead_key,
                     answers_typed_while_the_run_speaks):
        scenario(binary)
        print("passed:", scenario.__name__)
