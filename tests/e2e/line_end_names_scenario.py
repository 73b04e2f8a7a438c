"""A selected line end is heard by its name, not as an empty "selected.":
in the help viewer (Ctrl+F1, Enter, Enter, Ctrl, Ctrl+Home, End, then
Shift+Right over the first row's end), in the editor (End of the first
line, Shift+Right, Ctrl+C copies it) and in the input field, where GTK's
own paste (Shift+Insert) puts the copied line end; Shift+Left selects it
there. Each time the recording says "new line selected.", in English, and
"salto de línea seleccionado." in a Spanish viewer."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import (Failure, Session, heard_after, press, purge, start_in_editor, step, type_echoed,  # noqa: E402
                         wait_until)

GREETING = "Tolvan Basic Interpreter\nReady\n"
NEW_LINE = "SOUND 123:155:185/150/2"


def recorded(s, text, since=0):
    """Waits until an utterance of the speech recording after the first
    `since` holds `text` (the voice is handed it inside its markup)."""
    wait_until("the recording of " + repr(text), lambda: any(text in u["text"] for u in s.spoken()[since:]))


def next_purge(s, start, what, limit=15.0):
    """The text of the first line spoken with a purge after request `start`."""
    found = wait_until(what, lambda: next((r for r in s.requests()[start:] if r.startswith("SPEAK_PURGE ")), None),
                       limit)
    return found[len("SPEAK_PURGE "):]


def viewer_selects_a_row_end(s, title, selected):
    start = len(s.requests())
    s.key("ctrl+F1")
    s.focus_box(title)
    if not next_purge(s, start, "the help").startswith(title + ". "):
        raise Failure("the help opened with %r" % s.requests()[start:])
    start = len(s.requests())
    s.key("Return")
    next_purge(s, start, "the sections")
    start = len(s.requests())
    s.key("Return")
    wait_until("the page read aloud",
               lambda: any(r.startswith("SPEAK_PURGE_WITH_HANDLE") for r in s.requests()[start:]), limit=30.0)
    s.key("ctrl")
    wait_until("the reading stopped", lambda: "INTERRUPT" in s.requests()[start:])
    time.sleep(0.2)
    start = len(s.requests())
    s.key("ctrl+Home")
    row = next_purge(s, start, "the first row")
    time.sleep(0.2)
    press(s, "End", [purge(row[-1])])
    press(s, "shift+Right", [purge(selected)])
    recorded(s, selected)


def help_viewer(language, greeting, title, selected):
    def scenario(binary):
        s = Session(binary, settings={"language": language})
        try:
            s.start()
            s.wait_screen(greeting)
            s.wait_spoken(greeting.split("\n")[0])
            s.wait_prompt()
            viewer_selects_a_row_end(s, title, selected)
        finally:
            s.close()
    scenario.__name__ = "help_viewer_" + language
    return scenario


def editor_and_input_field(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        start_in_editor(s, GREETING)
        type_echoed(s, "10 PRINT 1")
        press(s, "Return", [NEW_LINE])
        type_echoed(s, "20 END")
        press(s, "ctrl+Home", [purge("10 PRINT 1")])
        press(s, "End", [NEW_LINE])
        press(s, "shift+Right", [purge("new line selected.")])
        recorded(s, "new line selected.")
        press(s, "shift+Left", [purge("new line unselected.")])
        press(s, "shift+Right", [purge("new line selected.")])
        step(s, ["ctrl+c"], purge("Copied, \n"))

        # The input field: a line end only comes in through GTK's own paste.
        focus_before = len(s.focus_changes())
        s.key("ctrl+F6")
        s.wait_focus("input_field", since=focus_before)
        time.sleep(0.3)
        type_echoed(s, "AB")
        s.key("shift+Insert")
        time.sleep(0.3)
        start = len(s.requests())
        utterances = len(s.spoken())
        s.key("shift+Left")
        wait_until("the selection", lambda: purge("new line selected.") in heard_after(s, start))
        recorded(s, "new line selected.", utterances)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (help_viewer("en", GREETING, "Help", "new line selected."),
                     help_viewer("es", "Traductor Tolvan Basic\nListo\n", "Ayuda", "salto de línea seleccionado."),
                     editor_and_input_field):
        scenario(binary)
        print("passed:", scenario.__name__)
