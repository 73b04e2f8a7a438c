"""Closing with a changed program: a line typed in the editor, then Alt+F4
speaks the question about unsaved changes; Escape answers Cancel and the
program goes on; Alt+F4 again and N end it with status 0 and no file
written. Enter at the question saves (the save dialog asks for the name
first), says so ("Program saved to 'prog.bas'.") and then ends the
program; a program saved with Ctrl+S closes without the question. SYSTEM
typed after a numbered line asks the same question once and nothing is said
while it waits; after Escape "Interactive mode" is the last word heard. With
the voice at a person's rate, in English and Czech, Escape ends the
question's words: the return to conversational mode is heard at once, and
an Escape typed before the box is shown acts as it appears, 2 s after the
question began."""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import (Failure, Session, first_heard, now_ms, start_at_prompt, start_heard,  # noqa: E402
                         typed_line, voice_since, wait_until)

GREETING = "Tolvan Basic Interpreter\nReady\n"
QUESTION = ("Program has been modified. Do you want to save it before exiting? "
            "Press Enter for Yes, N for No, or Escape to Cancel.")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


def times_asked(s):
    return sum(1 for r in s.requests() if r == "SPEAK_BLOCKING@56 " + QUESTION)


def type_in_editor(s, line):
    s.start()
    s.wait_screen(GREETING)
    s.wait_spoken("Tolvan Basic Interpreter")
    s.wait_prompt()
    s.key("ctrl+F6")
    wait_until("the editor", lambda: "SPEAK_PURGE Blank" in s.requests())
    s.type(line)
    wait_until("the echo", lambda: s.requests()[-1:] == ["SPEAK_PURGE " + line[-1]])


def name_in_save_dialog(s, name):
    wait_until("the save dialog's prompt",
               lambda: "SPEAK_PURGE Save program. Enter filename and press Enter." in s.requests())
    s.focus_box("Save program")
    s.type(name)
    s.key("Return")


def saving_before_close(binary):
    for how in ("yes", "ctrl+s"):
        folder = tempfile.mkdtemp(prefix="tolvan-e2e-programs-")
        s = Session(binary, settings={"language": "en", "programs_folder": folder})
        try:
            type_in_editor(s, "10 PRINT 1")
            if how == "yes":
                s.key("alt+F4")
                wait_until("the question", lambda: times_asked(s) == 1)
                s.focus_box("Save changes")
                s.key("Return")
                name_in_save_dialog(s, "prog")
            else:
                s.key("ctrl+s")
                name_in_save_dialog(s, "prog")
                wait_until("the saved announcement",
                           lambda: "SPEAK_BLOCKING@56 Program saved to 'prog.bas'." in s.requests())
                s.key("alt+F4")
            status = s.wait_exit()
            if status != 0:
                raise Failure("%s: exit status %d" % (how, status))
            if times_asked(s) != (1 if how == "yes" else 0):
                raise Failure("%s: asked %d times" % (how, times_asked(s)))
            if os.listdir(folder) != ["prog.bas"]:
                raise Failure("%s: the programs folder holds %r" % (how, os.listdir(folder)))
            said = [e["text"] for e in s.spoken()]
            if not any("Program saved to 'prog.bas'." in text for text in said):
                raise Failure("%s: the save was not heard before the end: %r" % (how, said[-5:]))
        finally:
            s.close()
            shutil.rmtree(folder, ignore_errors=True)


def cancel_then_no(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        type_in_editor(s, "10 PRINT 1")
        home_before = files_under(s.home)

        s.key("alt+F4")
        wait_until("the question", lambda: times_asked(s) == 1)
        s.focus_box("Save changes")
        mark = len(s.requests())
        s.key("Escape")
        wait_until("conversational mode", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[mark:])
        if s.proc.poll() is not None:
            raise Failure("Escape ended the program")

        s.key("alt+F4")
        wait_until("the question again", lambda: times_asked(s) == 2)
        s.focus_box("Save changes", new=True)
        s.key("n")
        status = s.wait_exit()
        if status != 0:
            raise Failure("exit status %d" % status)
        written = [f for f in files_under(s.home) if f not in home_before]
        if written:
            raise Failure("files written: %r" % written)
    finally:
        s.close()


def system_asks_in_silence(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_at_prompt(s, GREETING)
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "10 PRINT 1\nReady\n")
        for answer, asked in (("Escape", 1), ("n", 2)):
            s.type("SYSTEM")
            s.key("Return")
            wait_until("the question", lambda: times_asked(s) == asked)
            s.focus_box("Save changes", new=asked > 1)
            wait_until("the question heard", lambda: sum(QUESTION in e["text"] for e in s.spoken()) == asked)
            mark = len(s.requests())
            time.sleep(1.0)
            if s.requests()[mark:]:
                raise Failure("put while the question waits: %r" % s.requests()[mark:][:5])
            s.key(answer)
            if answer == "n":
                status = s.wait_exit()
                if status != 0:
                    raise Failure("exit status %d" % status)
                break
            wait_until("conversational mode", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[mark:])
            time.sleep(0.5)
            heard = [r for r in s.requests()[mark:] if r != "INTERRUPT"]
            if heard != ["SPEAK_PURGE Ready", "SPEAK_PURGE Interactive mode"]:
                raise Failure("after Escape heard %r" % heard)
            s.wait_focus("input_field", since=len(s.focus_changes()) - 1)
        if times_asked(s) != 2:
            raise Failure("asked %d times" % times_asked(s))
    finally:
        s.close()


# The question and its hint take about 7 s at 60 ms a character.
VOICE = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "60"}
WORDS = {
    "en": (GREETING, "Save changes", "Program has been modified.", "Interactive mode"),
    "cs": ("Překladač Tolvan Basicu\nPřipraven\n", "Uložit změny", "Program byl změněn.", "Interaktivní režim"),
}
# The box comes 2 s after its question began; what the answer brings is due
# within 0.5 s of it (generous here).
BOX_WAIT_MS = 2000
DUE_MS = 1500


def escape_ends_the_question(binary):
    for lang, (greeting, title, question, back) in WORDS.items():
        for before_shown in (False, True):
            what = "%s, Escape %s the box is shown" % (lang, "before" if before_shown else "once")
            s = Session(binary, settings={"language": lang}, extra_env=VOICE)
            try:
                start_heard(s, greeting)
                time.sleep(2.0)
                typed_line(s, '10 PRINT "HELLO"')
                time.sleep(2.5)
                start = now_ms()
                s.key("alt+F4")
                if before_shown:
                    time.sleep(0.6)
                else:
                    s.focus_box(title)
                    time.sleep(0.5)
                key = now_ms()
                s.key("Escape")
                heard = first_heard(s, key, back, 2 * BOX_WAIT_MS + DUE_MS)
                asked = next((u for u in voice_since(s, start) if u["text"].startswith(question)), None)
                if asked is None:
                    raise Failure("%s: the question never heard: %r" % (what, voice_since(s, start)))
                answered = start + asked["t"] + BOX_WAIT_MS if before_shown else key
                if asked["cut_at"] is None or start + asked["cut_at"] - answered > DUE_MS:
                    raise Failure("%s: the question went on after Escape: %r" % (what, voice_since(s, start)))
                if before_shown and asked["cut_at"] - asked["t"] < BOX_WAIT_MS - 50:
                    raise Failure("%s: the box came before its wait: %r" % (what, voice_since(s, start)))
                if key + heard["t"] - answered > DUE_MS:
                    raise Failure("%s: %r heard %d ms after the answer" % (what, back, key + heard["t"] - answered))
                print("%s: question cut %+d ms, %r %+d ms from the key"
                      % (what, start + asked["cut_at"] - key, back, heard["t"]))
            finally:
                s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (cancel_then_no, saving_before_close, system_asks_in_silence, escape_ends_the_question):
        scenario(binary)
        print("passed:", scenario.__name__)
