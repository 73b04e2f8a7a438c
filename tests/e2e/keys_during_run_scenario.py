"""Keys pressed while a running program speaks long lines, with the
recording voice at a person's rate: the pause message, the virtual screen's
titles, the menu, the help and the menu bar are heard at once and to their
end, the program's line under way is cut for them and its later lines wait
until the user is back; a paused program says nothing until a key resumes
it; and no text names a mode that is not true."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import (Failure, Session, first_heard, heard_whole_until, now_ms,  # noqa: E402
                         start_heard, typed_line, voice_since, wait_until)

GREETING = "Tolvan Basic Interpreter\nReady\n"
LINE = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG MANY TIMES TODAY"
VOICE = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"}
# A dialog takes a moment to open and take the keyboard.
OPENS_MS = 2500


def program_lines(s, since_ms):
    return [u for u in voice_since(s, since_ms) if LINE in u["text"]]


def run(s):
    start = now_ms()
    typed_line(s, "RUN")
    wait_until("the program speaking", lambda: len(program_lines(s, start)) >= 2, limit=30)
    time.sleep(1.0)


def stop(s):
    at = now_ms()
    s.key("shift+F1")
    wait_until("the stop", lambda: s.screen().endswith("Ready\n"), limit=30)
    wait_until("the prompt", lambda: any("Ready" in u["text"] for u in voice_since(s, at)))
    time.sleep(0.8)


def no_program_line_between(s, since_ms, begin_ms, end_ms, what):
    for u in program_lines(s, since_ms):
        if begin_ms < u["t"] < end_ms:
            raise Failure("the program spoke over %s at +%d: %r" % (what, u["t"], voice_since(s, since_ms)))


def no_program_request_between(s, first, last):
    """No program line was taken between the requests `first` and `last`
    (the review reads the screen's rows itself, in the same words)."""
    requests = s.requests()
    begin = len(requests) - 1 - requests[::-1].index(first)
    end = requests.index(last, begin)
    spoken = [r for r in requests[begin:end] if r == "SPEAK_BLOCKING@56 " + LINE]
    if spoken:
        raise Failure("the program spoke during the virtual screen: %r" % requests[begin:end + 1])


def untrue_mode_never_said(s, since_ms):
    for u in voice_since(s, since_ms):
        if "Interactive mode" in u["text"]:
            raise Failure("'Interactive mode' during a run: %r" % voice_since(s, since_ms))


def back_with_the_program(s, key, escape, words):
    """After Escape: `words` at once and whole, then the program speaks on."""
    back = first_heard(s, escape, words, 700)
    wait_until("the program again", lambda: program_lines(s, escape + back["t"]), limit=10)
    heard_whole_until(s, escape, back, 10 ** 9, words)
    untrue_mode_never_said(s, key)


def pause(s):
    key = now_ms()
    s.key("shift+F2")
    message = first_heard(s, key, "Paused. Press any key to continue.", 300)
    time.sleep(4.0)
    resume = now_ms()
    s.key("space")
    wait_until("the program again", lambda: program_lines(s, resume), limit=10)
    heard_whole_until(s, key, message, resume - key, "the pause message")
    # Nothing after the message until the key that resumed.
    later = [u for u in voice_since(s, key) if message["t"] < u["t"] < resume - key]
    if later:
        raise Failure("a paused program spoke: %r" % voice_since(s, key))
    under_way = [u for u in program_lines(s, key - 4000) if u["t"] < 4000]
    if not under_way or under_way[-1]["cut_at"] is None:
        raise Failure("the line under way was not cut: %r" % voice_since(s, key - 4000))


def virtual_screen(s):
    key = now_ms()
    s.key("Up")
    title = first_heard(s, key, "Virtual screen", 500)
    time.sleep(2.0)
    escape = now_ms()
    s.key("Escape")
    heard_whole_until(s, key, title, escape - key, "the review's title")
    back_with_the_program(s, key, escape, "End of virtual screen")
    no_program_request_between(s, "SPEAK_BLOCKING@56 Virtual screen", "SPEAK_PURGE End of virtual screen")


def box_then_escape(s, key_name, words, within_ms, hold_s, inside=None):
    """`key_name` opens a box whose `words` come within `within_ms`; after
    `hold_s` (and what `inside` does there) Escape leaves it. The box is
    heard whole and the program says nothing while it is open."""
    key = now_ms()
    s.key(key_name)
    heard = first_heard(s, key, words, within_ms)
    time.sleep(hold_s)
    next_key = now_ms()
    if inside:
        inside()
    escape = now_ms()
    s.key("Escape")
    heard_whole_until(s, key, heard, next_key - key, words)
    no_program_line_between(s, key, heard["t"], escape - key, words)
    back_with_the_program(s, key, escape, "Program is running")


def menu(s):
    box_then_escape(s, "ctrl+m", "Main menu", OPENS_MS, 3.0)


def help_pages(s):
    def down():
        key = now_ms()
        s.key("Down")
        row = first_heard(s, key, "Expandable", 500)
        time.sleep(1.6)
        heard_whole_until(s, key, row, now_ms() - key, "the row Down gave")

    box_then_escape(s, "ctrl+F1", "Help.", OPENS_MS, 1.6, down)


def menu_bar(s):
    box_then_escape(s, "F10", "Main menu", 500, 2.0)


def scenario(binary):
    s = Session(binary, settings={"language": "en"}, extra_env=VOICE)
    try:
        start_heard(s, GREETING)
        time.sleep(1.0)
        typed_line(s, '10 PRINT "%s"' % LINE)
        typed_line(s, "20 GOTO 10")
        wait_until("the program", lambda: "20 GOTO 10" in s.screen(), limit=30)
        time.sleep(1.5)
        for case in (pause, virtual_screen, menu, help_pages, menu_bar):
            run(s)
            case(s)
            print("passed:", case.__name__)
            stop(s)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    try:
        scenario(binary)
    except Failure as failure:
        print("e2e:", failure)
        sys.exit(1)
    print("keys_during_run_scenario: passed")
