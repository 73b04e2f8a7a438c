"""After a box or dialog closes, the window has the keyboard again, by
itself, with no window manager and under openbox, round after round: the
language notice of the settings dialog (Ctrl+P, Enter, Tab, the language
moved two entries, Tab to OK, Enter, then Enter at the notice), then a
letter typed in the input field is heard; the question about unsaved
changes answered with Escape (Cancel), then a letter typed in the input
field is heard."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, purge, start_in_editor, step, wait_until, xdotool  # noqa: E402
from settings_focus_scenario import under_openbox  # noqa: E402

# The notice loses the keyboard in some rounds only: openbox walks it more.
ROUNDS = {"no window manager": 10, "openbox": 20}
QUESTION_ROUNDS = 5
CZECH = {"language": "cs", "user_id": "u-e2e", "last_run_version": "2.0", "voice_name": "record:cs"}
NOTICE = ("SPEAK_BLOCKING@56 Informace: Jazyk byl změněn. Změny se projeví po restartu aplikace. "
          "Stiskněte Enter.")
QUESTION = ("SPEAK_BLOCKING@56 Program has been modified. Do you want to save it before exiting? "
            "Press Enter for Yes, N for No, or Escape to Cancel.")


def echo_of(s, letter, mark, limit=3.0):
    """Types `letter` and tells whether its echo was heard after `mark`."""
    s.type(letter)
    try:
        wait_until("the echo of " + letter, lambda: purge(letter) in heard_after(s, mark), limit)
        return True
    except Failure:
        return False


def take_keyboard_back(s):
    """What the user's Alt+Tab does: the window is given the keyboard."""
    xdotool("windowfocus", "--sync", s.window)
    time.sleep(0.3)


def language_notice_rounds(binary, manager):
    """Returns the rounds after which the typed letter went unheard."""
    lost = []
    s = Session(binary, settings=CZECH)
    try:
        s.start()
        s.wait_spoken("Překladač Tolvan Basicu")
        s.wait_prompt()
        for n in range(ROUNDS[manager]):
            mark = len(s.requests())
            s.key("ctrl+p")
            wait_until("round %d: the category list" % n,
                       lambda: purge("Kategorie: Obecné") in heard_after(s, mark))
            time.sleep(0.3)
            step(s, ["Return"], purge("Kontrolovat aktualizace po spuštění: zaškrtnuto"))
            # Three entries on: Slovak after Czech (English and Spanish lie
            # between), and back again the next round.
            toward = "Down" if n % 2 == 0 else "Up"
            choice = "Slovenčina" if n % 2 == 0 else "Čeština"
            step(s, ["Tab"], purge("Jazyk aplikace: " + ("Čeština" if n % 2 == 0 else "Slovenčina")))
            for _ in range(2):
                s.key(toward)
                time.sleep(0.2)
            step(s, [toward], purge(choice))
            mark = len(s.requests())
            for _ in range(12):
                s.key("Tab")
                time.sleep(0.25)
                if purge("OK") in heard_after(s, mark):
                    break
            else:
                raise Failure("round %d: Tab never reached OK: %r" % (n, heard_after(s, mark)))
            mark = len(s.requests())
            s.key("Return")
            wait_until("round %d: the notice" % n, lambda: NOTICE in heard_after(s, mark))
            time.sleep(0.3)
            mark = len(s.requests())
            s.key("Return")
            wait_until("round %d: the mode" % n, lambda: purge("Interaktivní režim") in heard_after(s, mark))
            said = heard_after(s, mark)
            if "SPEAK_BLOCKING@56 Nastavení uloženo." not in said:
                raise Failure("round %d: after the notice heard %r" % (n, said))
            time.sleep(0.3)
            mark = len(s.requests())
            if not echo_of(s, "k", mark):
                lost.append(n)
                take_keyboard_back(s)
                mark = len(s.requests())
                if not echo_of(s, "k", mark):
                    raise Failure("%s, round %d: no key is heard even with the window focused" % (manager, n))
            step(s, ["BackSpace"], purge("k"))
    finally:
        s.close()
    return lost


def unsaved_question_rounds(binary, manager):
    """The question on closing with a changed program, Escape, then a letter
    typed in the input field; returns the rounds that lost the keyboard."""
    lost = []
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, "Tolvan Basic Interpreter\nReady\n")
        mark = len(s.requests())
        s.type("10 PRINT")
        wait_until("the typed line", lambda: purge("T") in heard_after(s, mark))
        for n in range(QUESTION_ROUNDS):
            mark = len(s.requests())
            s.key("alt+F4")
            wait_until("round %d: the question" % n, lambda: QUESTION in heard_after(s, mark))
            s.focus_box("Save changes")
            time.sleep(0.2)
            mark = len(s.requests())
            s.key("Escape")
            wait_until("round %d: the mode" % n, lambda: purge("Interactive mode") in heard_after(s, mark))
            time.sleep(0.3)
            mark = len(s.requests())
            if not echo_of(s, "x", mark):
                lost.append(n)
                take_keyboard_back(s)
                mark = len(s.requests())
                if not echo_of(s, "x", mark):
                    raise Failure("%s, round %d: no key is heard even with the window focused" % (manager, n))
            step(s, ["BackSpace"], purge("x"))
    finally:
        s.close()
    return lost


def all_rounds(binary, manager):
    failures = []
    for walk in (language_notice_rounds, unsaved_question_rounds):
        lost = walk(binary, manager)
        if lost:
            failures.append("%s: %s lost the keyboard after rounds %r" % (manager, walk.__name__, lost))
        else:
            print("passed: %s, %s" % (manager, walk.__name__))
    return failures


def main(binary):
    failures = all_rounds(binary, "no window manager")
    with under_openbox():
        failures += all_rounds(binary, "openbox")
    if failures:
        raise Failure("; ".join(failures))


if __name__ == "__main__":
    main(sys.argv[1])
