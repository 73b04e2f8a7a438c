"""Leaving a program or a typed command while it speaks, and coming back,
with the recording voice at a person's rate: only the line a key cut as it
went down stays cut; a line the opening cut is said again and a line not
yet begun waits; on the return its answer comes first and whole; an INPUT's
question met meanwhile is heard on the return and its answer taken; a run
that ends in the help never cuts the help's words; a LIST waits in the
virtual screen and speaks on to its end after it. A letter typed meanwhile,
or a chord, costs only the line its first key cut."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import (Failure, Session, first_heard, heard_whole_until, now_ms,  # noqa: E402
                         start_heard, typed_line, voice_since, wait_until, xdotool)

GREETING = "Tolvan Basic Interpreter\nReady\n"
VOICE = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"}


def enter_program(s, lines):
    typed_line(s, "NEW")
    wait_until("NEW", lambda: s.screen().endswith("Ready\n"), limit=30)
    for line in lines:
        typed_line(s, line)
    wait_until("the program", lambda: lines[-1] in s.screen(), limit=30)
    time.sleep(1.5)


def whole(u):
    return u["cut_at"] is None


def not_cut_by(s, since_ms, answers, is_program):
    """No program line was cut by the words that answered a return."""
    heard = voice_since(s, since_ms)
    for a in answers:
        for u in heard:
            if is_program(u["text"]) and u["cut_at"] is not None and abs(u["cut_at"] - a["t"]) < 30:
                raise Failure("the answer %r cut the program's %r: %r" % (a["text"], u["text"], heard))


def leave_and_return(s):
    enter_program(s, ["10 FOR I=1 TO 30", '20 PRINT "LINE";I', "30 NEXT I"])
    start = now_ms()
    typed_line(s, "RUN")
    line_of = lambda text: re.fullmatch(r"LINE (\d+)", text.strip())  # noqa: E731
    wait_until("the program speaking", lambda: any(line_of(u["text"]) for u in voice_since(s, start)), limit=30)
    time.sleep(1.5)
    answers = []
    for key, hold, words in (("Up", 1.5, "End of virtual screen"), ("ctrl+m", 2.0, "Program is running"),
                             ("ctrl+p", 2.5, "Cancelled"), ("ctrl+F1", 2.0, "Program is running")):
        s.key(key)
        time.sleep(hold)
        escape = now_ms()
        s.key("Escape")
        answer = first_heard(s, escape, words, 700)
        wait_until("the program again after " + key,
                   lambda: any(line_of(u["text"]) for u in voice_since(s, escape + answer["t"])), limit=10)
        heard_whole_until(s, escape, answer, 10 ** 9, words)
        answers.append(dict(answer, t=answer["t"] + escape - start))
    wait_until("the run's end", lambda: s.screen().endswith("Ready\n"), limit=60)
    wait_until("its Ready", lambda: any(u["text"] == "Ready" for u in voice_since(s, start)), limit=10)
    heard = voice_since(s, start)
    whole_lines = {int(line_of(u["text"]).group(1)) for u in heard if line_of(u["text"]) and whole(u)}
    lost = sorted(set(range(1, 31)) - whole_lines)
    # Four keys opened a place; each may cut the line under way as it went down.
    if len(lost) > 4:
        raise Failure("program lines never heard whole: %r in %r" % (lost, heard))
    not_cut_by(s, start, answers, lambda text: line_of(text))


def question_on_return(s):
    question = "WHAT IS YOUR NAME"
    enter_program(s, ['10 PRINT "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG"',
                      '20 INPUT "%s";N$' % question, '30 PRINT "HELLO ";N$'])
    for key in ("ctrl+m", "Up"):
        start = now_ms()
        typed_line(s, "RUN")
        time.sleep(1.2)
        s.key(key)
        time.sleep(3.0)
        escape = now_ms()
        s.key("Escape")
        asked = wait_until("the question on the return after " + key,
                           lambda: next((u for u in voice_since(s, escape) if question in u["text"]), None),
                           limit=10)
        wait_until("the question heard out", lambda: now_ms() - escape > asked["t"] + 60 * len(question) + 200)
        heard_whole_until(s, escape, asked, 10 ** 9, "the question")
        s.type("BOB")
        s.key("Return")
        wait_until("the answer taken", lambda: "HELLO BOB" in s.screen(), limit=15)
        wait_until("the run's end", lambda: s.screen().endswith("Ready\n"), limit=30)
        time.sleep(1.0)
        heard = [u["text"] for u in voice_since(s, start)]
        if "HELLO BOB" not in heard:
            raise Failure("the answer's line was not heard: %r" % heard)


def run_ends_in_the_help(s):
    enter_program(s, ['10 PRINT "GO"', "20 FOR J=1 TO 10000", "30 NEXT J", "40 END"])
    # The help speaks at once; the menu only after its sample, while the run ends.
    for key_name, words in (("ctrl+F1", "Help."), ("ctrl+m", "Main menu")):
        typed_line(s, "RUN")
        time.sleep(0.6)
        key = now_ms()
        s.key(key_name)
        place = first_heard(s, key, words, 2500)
        wait_until("the run's end", lambda: s.screen().endswith("Ready\n"), limit=30)
        ready = wait_until("its Ready",
                           lambda: next((u for u in voice_since(s, key) if u["text"] == "Ready"), None), limit=10)
        time.sleep(1.0)
        escape = now_ms()
        s.key("Escape")
        # Only the user's Escape may cut the place's words; the run's Ready came after them.
        heard_whole_until(s, key, place, escape - key, "the words of " + key_name)
        if ready["t"] < place["t"]:
            raise Failure("the run's Ready came before %r: %r" % (words, voice_since(s, key)))
        first_heard(s, escape, "Interactive mode", 700)
        time.sleep(1.0)
        if any("Program is running" in u["text"] for u in voice_since(s, key)):
            raise Failure("'Program is running' after the run's end: %r" % voice_since(s, key))


def listing_in_the_review(s):
    lines = ['%d PRINT "LINE NUMBER %d OF THE LISTING"' % (10 * i, i) for i in range(1, 9)]
    enter_program(s, lines)
    start = now_ms()
    typed_line(s, "LIST")
    time.sleep(1.2)
    s.key("Up")
    first_heard(s, start, "Virtual screen", 2000)
    time.sleep(2.0)
    escape = now_ms()
    s.key("Escape")
    back = first_heard(s, escape, "End of virtual screen", 700)
    wait_until("the listing's Ready", lambda: any(u["text"] == "Ready" for u in voice_since(s, escape)), limit=60)
    heard = voice_since(s, escape)
    heard_whole_until(s, escape, back, 10 ** 9, "the review's end")
    after = [u["text"] for u in heard if u["t"] > back["t"] and whole(u)]
    # Every line from the one cut as the review opened to the last, then Ready.
    if after[-1] != "Ready" or after[-2] != lines[-1]:
        raise Failure("the listing did not speak on to its end: %r" % heard)
    missing = [line for line in lines[1:] if line not in after]
    if missing:
        raise Failure("listing lines never heard after the review: %r in %r" % (missing, heard))


def chord(s, modifier, key):
    """`modifier`+`key` at a person's pace: the modifier held a moment first."""
    xdotool("keydown", modifier)
    time.sleep(0.25)
    xdotool("key", key)
    xdotool("keyup", modifier)


def one_key_one_line(s):
    """A letter typed into a speaking program cuts the line under way, and
    its echo costs no other line; nor does the letter of an Alt chord, which
    opens a menu (the line it holds is said again on the return) or gives
    the invalid-key tone, nor that of a capital typed with Shift."""
    enter_program(s, ["10 FOR I=1 TO 40", '20 PRINT "LINE";I', "30 K$=KEY$", "40 NEXT I"])
    line_of = lambda text: re.fullmatch(r"LINE (\d+)", text.strip())  # noqa: E731
    letters = [lambda k=k: s.key(k) for k in "qwertz"]
    # Each chord's modifier cuts a line as it goes down; the Escape that
    # closes the menu goes to the menu.
    chords = [lambda: chord(s, "alt", "h"), lambda: s.key("Escape"), lambda: chord(s, "alt", "q"),
              lambda: chord(s, "alt", "f"), lambda: s.key("Escape"), lambda: chord(s, "shift", "b")]
    for what, keys, cutting in (("letters", letters, 6), ("chords", chords, 4)):
        start = now_ms()
        typed_line(s, "RUN")
        wait_until("the program speaking", lambda: any(line_of(u["text"]) for u in voice_since(s, start)), limit=30)
        for press in keys:
            time.sleep(1.3)
            press()
        wait_until("the run's end", lambda: s.screen().endswith("Ready\n"), limit=60)
        wait_until("its Ready", lambda: any(u["text"] == "Ready" for u in voice_since(s, start)), limit=10)
        heard = voice_since(s, start)
        whole_lines = {int(line_of(u["text"]).group(1)) for u in heard if line_of(u["text"]) and whole(u)}
        lost = sorted(set(range(1, 41)) - whole_lines)
        if len(lost) > cutting:
            raise Failure("%s: program lines never heard whole: %r in %r" % (what, lost, heard))


def scenario(binary):
    s = Session(binary, settings={"language": "en"}, extra_env=VOICE)
    try:
        start_heard(s, GREETING)
        time.sleep(1.0)
        for case in (leave_and_return, question_on_return, run_ends_in_the_help, listing_in_the_review,
                     one_key_one_line):
            case(s)
            print("passed:", case.__name__)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    try:
        scenario(binary)
    except Failure as failure:
        print("e2e:", failure)
        sys.exit(1)
    print("return_to_speaking_program_scenario: passed")
