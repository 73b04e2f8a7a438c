"""Keys typed ahead are never lost: lines typed at 20 ms a key right after
the start, right after a command, during a spoken LIST and during a LOAD all
run, each in full and in order; after EDIT the line stands in the field with
nothing selected, so a key typed next goes after it. A line typed as a
program's last words are said (at a person's rate) runs after the run's
"Ready", none of its letters lost; a RUN typed so is heard after that
"Ready", which is not taken for the new run's end."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, now_ms, typed_line, voice_since, wait_until, xdotool  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


# Speech at a person's pace: 60 ms a character.
PACED = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"}


def start_with_program(s, ready, program):
    """Starts the session and types the program in once the greeting shows."""
    s.start()
    wait_until("the greeting", lambda: s.screen().endswith(ready + "\n"), limit=30)
    for line in program:
        typed_line(s, line)


def lines_in_order(text, wanted):
    """True when every line of `wanted` stands in `text` as a whole line, in
    this order (not necessarily next to each other)."""
    lines = iter(text.split("\n"))
    return all(any(line == w for line in lines) for w in wanted)


def spoken_in_order(s, wanted):
    it = iter(s.requests())
    return all(any(r == "SPEAK_BLOCKING@56 " + w for r in it) for w in wanted)


def expect_ran(s, echoes, answers):
    """Waits until each typed line and each answer stands on the screen and
    each answer was spoken, in order, and no line arrived cut short."""
    try:
        wait_until("the answers", lambda: lines_in_order(s.screen(), echoes) and
                   lines_in_order(s.screen(), [" " + a for a in answers]) and spoken_in_order(s, answers))
    except Failure:
        raise Failure("screen %r, heard %r" % (s.screen(), s.requests()))
    time.sleep(0.3)
    for text in [s.screen()] + s.requests():
        if "Unknown command" in text or "Error" in text or "ERROR" in text:
            raise Failure("a line arrived cut short: screen %r, heard %r" % (s.screen(), s.requests()))


def typed_right_after_start(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        # Typed as soon as the greeting shows, while it is still being said:
        # the first prompt comes in the middle of the typing.
        s.start()
        s.wait_screen(GREETING)
        s.type("PRINT 01\nPRINT 02\n")
        expect_ran(s, ["PRINT 01", "PRINT 02"], ["1", "2"])
    finally:
        s.close()


def typed_right_after_a_command(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        # Each prompt comes while the next line is being typed.
        for first in (100, 200, 300):
            numbers = [str(first + i) for i in range(3)]
            s.type("".join("PRINT %s\n" % n for n in numbers))
            expect_ran(s, ["PRINT " + n for n in numbers], numbers)
    finally:
        s.close()


def typed_during_list_and_load(binary):
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
    with open(os.path.join(folder, "game.txt"), "wb") as f:
        f.write(b"10 PRINT \"HELLO\"\r\n20 END\r\n")
    s = Session(binary, settings={"language": "en", "programs_folder": folder})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("1 REM THE FIRST LINE OF A LISTING THAT TAKES A WHILE TO SAY\n")
        s.type("2 REM THE SECOND LINE OF A LISTING THAT TAKES A WHILE TO SAY\n")
        s.type("3 REM THE THIRD LINE OF A LISTING THAT TAKES A WHILE TO SAY\n")
        wait_until("the stored lines", lambda: s.screen().endswith("SAY\nReady\n"))
        time.sleep(0.3)
        s.type("LIST\nPRINT 2345\n")
        expect_ran(s, ["LIST", "PRINT 2345"], ["2345"])
        # No line was deleted by a number arriving alone.
        s.type("LIST\n")
        listing = "".join("%d REM THE %s LINE OF A LISTING THAT TAKES A WHILE TO SAY\n" % (n, word)
                          for n, word in ((1, "FIRST"), (2, "SECOND"), (3, "THIRD")))
        try:
            wait_until("the listing", lambda: s.screen().endswith(" 2345\nReady\nLIST\n" + listing + "Ready\n"))
        except Failure:
            raise Failure("screen is %r" % s.screen())

        s.type('LOAD "game"\nPRINT 6789\n')
        expect_ran(s, ["PRINT 6789"], ["6789"])
        wait_until("the load report", lambda: "Text file 'game.txt' loaded into the editor.\n" in s.screen())
    finally:
        s.close()
        shutil.rmtree(folder, ignore_errors=True)


def edit_then_a_key(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_prompt()
        s.type("5 PRINT 5\n20 PRINT 2\n")
        wait_until("the stored lines", lambda: s.screen() == GREETING + "5 PRINT 5\nReady\n20 PRINT 2\nReady\n")
        time.sleep(0.2)
        s.type("EDIT 20\n")
        wait_until("the line spoken", lambda: "SPEAK_PURGE 20 PRINT 2" in s.requests())
        time.sleep(0.3)  # the field takes the line and the keys
        s.type("5\n")
        s.type("LIST\n")
        try:
            wait_until("the listing", lambda: lines_in_order(s.screen(), ["LIST", "5 PRINT 5", "20 PRINT 25",
                                                                          "Ready"]))
        except Failure:
            raise Failure("screen is %r" % s.screen())
    finally:
        s.close()


FOX = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"


def typed_as_a_run_ends(binary):
    """LIST typed 0.9 s into the error a run ends with (English), and 0.5 s
    into the long PRINT that ends it (Czech): the first letter cuts those
    words and went to the program's keys; now the whole line runs after the
    end's "Ready"."""
    cases = (
        ("en", ['10 A$="%s"' % FOX, "20 DIM B(5)", "30 B(A$)=1"], "ERROR on line 30", 900, "Ready"),
        ("cs", ['10 PRINT "%s"' % FOX], FOX, 500, "Připraven"),
    )
    for language, program, last_words, after_ms, ready in cases:
        s = Session(binary, settings={"language": language}, extra_env=PACED)
        try:
            start_with_program(s, ready, program)
            listing = "".join(line.replace("A$=", "A$ = ").replace("B(A$)=1", "B(A$) = 1") + "\n"
                              for line in program)
            wait_until("the stored lines", lambda: s.screen().endswith(program[-1] + "\n" + ready + "\n"), limit=30)
            time.sleep(0.5)
            start = now_ms()
            typed_line(s, "RUN")
            said = wait_until("the last words", lambda: next(
                (u for u in voice_since(s, start) if u["text"].startswith(last_words)), None), limit=30)
            while now_ms() - start < said["t"] + after_ms:
                time.sleep(0.005)
            typed_line(s, "LIST")
            try:
                wait_until("the listing", lambda: s.screen().endswith(ready + "\nLIST\n" + listing + ready + "\n"),
                           limit=30)
            except Failure:
                raise Failure("%s: screen %r, heard %r" % (language, s.screen(), voice_since(s, start)))
            if "IST" in [u["text"].strip("'") for u in voice_since(s, start)] or "'IST'" in s.screen():
                raise Failure("%s: a letter was lost: %r" % (language, s.screen()))
        finally:
            s.close()


def run_typed_as_a_run_ends(binary):
    """RUN typed at a person's pace as the last line is said: the old run's
    end, then the new run's start and its first line."""
    for language, ready, running in (("en", "Ready", "Running"), ("cs", "Připraven", "Spuštěno")):
        program = ['10 PRINT "LINE ONE"', '20 PRINT "%s"' % FOX]
        s = Session(binary, settings={"language": language}, extra_env=PACED)
        try:
            start_with_program(s, ready, program)
            wait_until("the stored lines", lambda: s.screen().endswith(program[-1] + "\n" + ready + "\n"), limit=30)
            time.sleep(0.5)
            typed_line(s, "RUN")
            said = wait_until("the last line", lambda: next(
                (u for u in voice_since(s, 0) if u["text"] == FOX), None), limit=30)
            xdotool("type", "--delay", "400", "RUN")
            s.key("Return")
            since = said["at"]
            wait_until("the new run's first line",
                       lambda: any(u["text"] == "LINE ONE" for u in voice_since(s, since)), limit=30)
            heard = [u["text"] for u in voice_since(s, since)]
            words = [w for w in heard if w in (ready, running, "LINE ONE")]
            if words != [ready, running, "LINE ONE"]:
                raise Failure("%s: heard %r" % (language, heard))
        finally:
            s.close()


def typed_as_the_close_question_comes(binary):
    """After a run the window closes ("after a run: close the program"), and
    an unsaved program brings the save question. RUN Enter typed at a
    person's pace as the run ends: N and Enter went down before anyone could
    hear the question, so they do not answer it (before, N closed the window
    unsaved); one tone says they were dropped. Escape after a pause keeps the
    window, and the program is still there."""
    cases = (
        ("en", "Ready", "Program has been modified.", "Interactive mode"),
        ("cs", "Připraven", "Program byl změněn.", "Interaktivní režim"),
    )
    program = ['10 PRINT "ONE"', '20 PRINT "TWO"', '30 PRINT "THREE"', '40 PRINT "FOUR"']
    for language, ready, question, mode in cases:
        s = Session(binary, settings={"language": language, "after_run_action": "close"}, extra_env=PACED)
        try:
            start_with_program(s, ready, program)
            wait_until("the stored lines", lambda: s.screen().endswith(program[-1] + "\n" + ready + "\n"), limit=30)
            time.sleep(0.5)
            start = now_ms()
            s.key("F1")
            said = wait_until("the last words", lambda: next(
                (u for u in voice_since(s, start) if u["text"] == "FOUR"), None), limit=30)
            while now_ms() - start < said["t"] + 150:
                time.sleep(0.005)
            for key in ("R", "U", "N", "Return"):
                s.key(key)
                time.sleep(0.2)
            asked = wait_until("the question", lambda: next(
                (u for u in voice_since(s, start) if u["text"].startswith(question)), None), limit=30)
            # The question is shown at most 2 s after its words began; the
            # keys typed meanwhile reach it then.
            while now_ms() - start < asked["t"] + 3000:
                time.sleep(0.05)
            if s.proc.poll() is not None:
                raise Failure("%s: a key typed ahead answered the question: %r" % (language, voice_since(s, start)))
            if s.requests().count("SOUND 290/100/5") != 1:
                raise Failure("%s: the drop was not heard once: %r" % (language, s.requests()))
            s.focus_box("Save changes" if language == "en" else "Uložit změny")
            s.key("Escape")
            wait_until("the mode", lambda: any(u["text"] == mode for u in voice_since(s, start)))
            time.sleep(0.3)
            typed_line(s, "LIST")
            listing = "".join(line + "\n" for line in program)
            try:
                wait_until("the listing", lambda: s.screen().endswith("LIST\n" + listing + ready + "\n"), limit=30)
            except Failure:
                raise Failure("%s: screen %r" % (language, s.screen()))
        finally:
            s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (typed_right_after_start, typed_right_after_a_command, typed_during_list_and_load,
                     edit_then_a_key, typed_as_a_run_ends, run_typed_as_a_run_ends,
                     typed_as_the_close_question_comes):
        scenario(binary)
        print("passed:", scenario.__name__)
