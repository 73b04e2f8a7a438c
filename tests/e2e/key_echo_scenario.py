"""Key echo by ear, typed into the program editor: each character is spoken
by its name ("#" as "number sign"); Ctrl+E says "Echo Sounds" and a letter
then plays its echo sound; Ctrl+E again after more than a second says "Echo
Words", "ab1 " plays a sound per character and then speaks "ab1"; a second
Ctrl+E within a second of the first changes nothing. In the input field,
in word echo, Alt+Q (no menu's letter) gives the invalid-key tone and "300 "
typed next is heard as "300"."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def since(items, count):
    return items[count:]


def echo_in_the_editor(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        s.key("ctrl+F6")
        wait_until("editor mode", lambda: "SPEAK_BLOCKING@56 Editor mode" in s.requests())
        time.sleep(0.3)

        # Characters: the name from the pronunciation map, or the character.
        s.type("q#")
        wait_until("the characters", lambda: "SPEAK_PURGE number sign" in s.requests())
        # Every key in the editor stops the speech first (INTERRUPT).
        typed = [r for r in after(s.requests(), "SPEAK_PURGE q") if r.startswith("SPEAK")]
        if typed[:2] != ["SPEAK_PURGE q", "SPEAK_PURGE number sign"]:
            raise Failure("typing q#: %r" % typed)

        # Sounds: an echo sound by class, no speech of the character.
        mark = len(s.requests())
        s.key("ctrl+e")
        wait_until("Echo Sounds", lambda: "SPEAK_PURGE Echo Sounds" in since(s.requests(), mark))
        mark = len(s.requests())
        s.type("a")
        wait_until("the letter's sound", lambda: "PLAY_ECHO eletter" in since(s.requests(), mark))
        if any(r.startswith("SPEAK_PURGE a") for r in since(s.requests(), mark)):
            raise Failure("the letter was spoken in sound echo: %r" % since(s.requests(), mark))

        # Words, once the debounce second has passed.
        time.sleep(1.2)
        mark = len(s.requests())
        s.key("ctrl+e")
        wait_until("Echo Words", lambda: "SPEAK_PURGE Echo Words" in since(s.requests(), mark))
        time.sleep(0.2)
        mark = len(s.requests())
        s.type("ab1 ")
        wait_until("the word", lambda: "SPEAK_BLOCKING@56 ab1" in since(s.requests(), mark))
        # The sound worker takes each echo sound after the one before has played.
        wait_until("four echo sounds",
                   lambda: sum(1 for r in since(s.requests(), mark) if r.startswith("PLAY_ECHO")) >= 4)
        time.sleep(0.3)
        sounds = [r for r in since(s.requests(), mark) if r.startswith("PLAY_ECHO")]
        if sounds != ["PLAY_ECHO eletter", "PLAY_ECHO eletter", "PLAY_ECHO enumber", "PLAY_ECHO esign"]:
            raise Failure("typing 'ab1 ' in word echo: %r" % sounds)

        # Two Ctrl+E in quick succession: one change.
        time.sleep(1.2)
        mark = len(s.requests())
        s.key("ctrl+e")
        s.key("ctrl+e")
        wait_until("Echo Characters", lambda: "SPEAK_PURGE Echo Characters" in since(s.requests(), mark))
        time.sleep(0.5)
        echoes = [r for r in since(s.requests(), mark) if r.startswith("SPEAK_PURGE Echo")]
        if echoes != ["SPEAK_PURGE Echo Characters"]:
            raise Failure("two quick Ctrl+E: %r" % echoes)
    finally:
        s.close()


def alt_letter_in_the_input_field(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        s.key("ctrl+e")
        time.sleep(1.2)
        s.key("ctrl+e")
        wait_until("Echo Words", lambda: "SPEAK_BLOCKING@56 Echo Words" in s.requests())
        time.sleep(0.3)
        mark = len(s.requests())
        s.key("alt+q")
        s.type("300 ")
        wait_until("the word", lambda: any(r.startswith("SPEAK_BLOCKING@56 ") and "300" in r
                                           for r in since(s.requests(), mark)))
        time.sleep(0.3)
        heard = since(s.requests(), mark)
        words = [r for r in heard if r.startswith("SPEAK")]
        if words != ["SPEAK_BLOCKING@56 300"] or heard.count("SOUND 290/100/5") != 1:
            raise Failure("Alt+Q, then '300 ': %r" % heard)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (echo_in_the_editor, alt_letter_in_the_input_field):
        scenario(binary)
        print("passed:", scenario.__name__)
