"""Keys pressed while a typed command still speaks line after line (LIST of
long lines, a long PRINT, a FOR loop on one line), with the recording voice
at a person's rate: what now holds the keyboard (the editor, the help, the
menu, the menu bar) is heard at once and to its end, the command's line under way is cut
for it and its later lines do not cut it; a bare Ctrl in the editor cuts
the speech under way at once; and the command's end leaves the keyboard
where the user took it, its "Ready" shown but not said there."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import (Failure, Session, first_heard, heard_whole_until, now_ms,  # noqa: E402
                         start_heard, typed_line, voice_since, wait_until)

GREETING = "Tolvan Basic Interpreter\nReady\n"
TEXT = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG MANY TIMES TODAY"
# About 3.5 s a line at 60 ms a character.
VOICE = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"}
# A box or mode switch may wait for the typed command to be still for a
# second before it acts; then its words come first.
OPENS_MS = 2500


def start_command(s, line, first_words):
    """Types `line` and waits until its first spoken line is under way."""
    start = now_ms()
    typed_line(s, line)
    wait_until("the command's first line", lambda: any(first_words in u["text"] for u in voice_since(s, start)))
    time.sleep(0.4)


def wait_command_end(s):
    wait_until("the command's Ready", lambda: s.screen().endswith("Ready\n"), limit=30)
    time.sleep(0.3)


def never_said_after(s, since_ms, fragments):
    for u in voice_since(s, since_ms):
        if any(f in u["text"] for f in fragments):
            raise Failure("%r was said after the user moved: %r" % (u["text"], voice_since(s, since_ms)))


def back_to_the_prompt(s):
    if s.focus_changes()[-1] == "editor":
        at = len(s.focus_changes())
        s.key("ctrl+F6")
        s.wait_focus("input_field", at)
    time.sleep(0.5)


def list_then_editor(s):
    start_command(s, "LIST", "10 PRINT")
    key = now_ms()
    s.key("ctrl+F6")
    mode = first_heard(s, key, "Editor mode", OPENS_MS)
    time.sleep(1.6)
    ctrl = now_ms()
    s.key("Control_L")
    time.sleep(1.0)
    down = now_ms()
    s.key("Down")
    wait_command_end(s)
    heard_whole_until(s, key, mode, ctrl - key, "the mode")
    # The speech under way when Ctrl went down was cut at once.
    under_way = [u for u in voice_since(s, key) if u["t"] < ctrl - key]
    cut = under_way[-1]["cut_at"] if under_way else None
    if cut is None or not (ctrl - key - 20 <= cut <= ctrl - key + 150):
        raise Failure("Ctrl at +%d cut the speech at %r: %r" % (ctrl - key, cut, voice_since(s, key)))
    first_heard(s, down, "20 PRINT", 500)
    # The editor names its lines; the listing's later lines are not said.
    never_said_after(s, key + mode["t"], ["30 PRINT", "40 PRINT"])
    never_said_after(s, key, ["Ready"])
    if s.focus_changes()[-1] != "editor":
        raise Failure("the keyboard left the editor: %r" % s.focus_changes()[-6:])


def box_then_escape(s, key_name, words):
    """`key_name` opens a box over the speaking command; Escape 2 s later.
    The box and then "Interactive mode" are heard at once and whole."""
    key = now_ms()
    s.key(key_name)
    heard = first_heard(s, key, words, OPENS_MS)
    time.sleep(2.0)
    escape = now_ms()
    s.key("Escape")
    mode = first_heard(s, escape, "Interactive mode", 500)
    wait_command_end(s)
    time.sleep(mode["t"] / 1000.0 + 1.5)
    heard_whole_until(s, key, heard, escape - key, words)
    heard_whole_until(s, escape, mode, 10 ** 9, "the mode")
    wait_until("the input field", lambda: s.focus_changes()[-1] == "input_field")
    return key, heard


def list_then_help(s):
    start_command(s, "LIST", "10 PRINT")
    box_then_escape(s, "ctrl+F1", "Help.")


def list_then_menu_bar(s):
    # The listing ends while the menus are open: its Ready is not said there.
    start_command(s, "LIST", "10 PRINT")
    box_then_escape(s, "F10", "Main menu")


def long_print_then_menu(s):
    start_command(s, 'PRINT "%s %s %s"' % (TEXT, TEXT, TEXT), "THE QUICK")
    key, menu = box_then_escape(s, "ctrl+m", "Main menu")
    printed = [u for u in voice_since(s, key - 2000) if "THE QUICK" in u["text"]]
    if not printed or printed[0]["cut_at"] is None or printed[0]["cut_at"] > 2000 + menu["t"]:
        raise Failure("the PRINT was not cut for the menu: %r" % voice_since(s, key - 2000))


def for_loop_then_editor(s):
    start_command(s, 'FOR I=1 TO 3: PRINT "SEVEN SLOW SNAILS SAIL SOUTH OVER SIX SILENT SEAS": NEXT I',
                  "SEVEN SLOW")
    key = now_ms()
    s.key("ctrl+F6")
    mode = first_heard(s, key, "Editor mode", OPENS_MS)
    wait_command_end(s)
    time.sleep(1.0)
    heard_whole_until(s, key, mode, 10 ** 9, "the mode")
    never_said_after(s, key + mode["t"], ["SEVEN SLOW", "Ready"])
    if s.screen().count("SEVEN SLOW SNAILS") != 4:  # the typed line and three answers
        raise Failure("the loop's lines are not all on the screen: %r" % s.screen())
    if s.focus_changes()[-1] != "editor":
        raise Failure("the keyboard left the editor: %r" % s.focus_changes()[-6:])


def scenario(binary):
    s = Session(binary, settings={"language": "en"}, extra_env=VOICE)
    try:
        start_heard(s, GREETING)
        time.sleep(1.0)
        for number in (10, 20, 30, 40):
            typed_line(s, '%d PRINT "%s %d"' % (number, TEXT, number // 10))
        wait_until("the program", lambda: s.screen().count("PRINT") >= 4, limit=30)
        time.sleep(1.5)
        for case in (list_then_editor, list_then_help, list_then_menu_bar, long_print_then_menu,
                     for_loop_then_editor):
            case(s)
            print("passed:", case.__name__)
            back_to_the_prompt(s)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    try:
        scenario(binary)
    except Failure as failure:
        print("e2e:", failure)
        sys.exit(1)
    print("keys_during_typed_command_scenario: passed")
