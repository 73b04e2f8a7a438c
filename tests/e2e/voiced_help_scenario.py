"""The voiced help, by ear: Ctrl+F1 from the input field says "Help" and the
first topic; Enter on it says "Show from beginning"; Down reaches a section,
Enter reads the page aloud from that section's row on in the text viewer;
Escape closes the viewer and the section is said again; Escape goes back to
the topic and Escape again closes the help, after which the window says its
mode."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
TOPIC = "Getting started and the window's modes, Expandable"
OPENED = "SPEAK_PURGE Help. " + TOPIC
SECTION = "SPEAK_PURGE The window"
PARAGRAPH = "SPEAK_PURGE_WITH_HANDLE The window has four parts"


def heard_after(s, first):
    return [r for r in after(s.requests(), first) if r != "INTERRUPT"]


def read_a_section(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()

        s.key("ctrl+F1")
        s.focus_box("Help")
        wait_until("the opening", lambda: OPENED in s.requests())

        s.key("Return")
        wait_until("the sections", lambda: "SPEAK_PURGE Show from beginning" in heard_after(s, OPENED))
        s.key("Down")
        wait_until("the first section", lambda: "SPEAK_PURGE What Tolvan Basic is" in heard_after(s, OPENED))
        s.key("Down")
        wait_until("the second section", lambda: SECTION in heard_after(s, OPENED))

        s.key("Return")
        wait_until("the page read aloud",
                   lambda: any(r.startswith(PARAGRAPH) for r in heard_after(s, SECTION)), limit=30.0)
        rows = [r for r in heard_after(s, SECTION) if r.startswith("SPEAK_PURGE_WITH_HANDLE")]
        if rows[0] != "SPEAK_PURGE_WITH_HANDLE The window":
            raise Failure("reading began with %r" % rows[0])
        if any("What Tolvan Basic is" in r for r in rows):
            raise Failure("rows above the section were read: %r" % rows)

        first_read = len(s.requests())
        s.key("Escape")  # the viewer
        wait_until("the section again", lambda: SECTION in s.requests()[first_read:])
        s.key("Escape")  # back to the topics
        wait_until("the topic again", lambda: "SPEAK_PURGE " + TOPIC in s.requests()[first_read:])
        focus_before = len(s.focus_changes())
        s.key("Escape")  # the help closes
        wait_until("the mode", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[first_read:])
        closing = [r for r in s.requests()[first_read:] if r != "INTERRUPT" and not r.startswith("SPEAK_PURGE_WITH_HANDLE")]
        expected = [SECTION, "SPEAK_PURGE " + TOPIC, "SPEAK_PURGE Interactive mode"]
        if [r for r in closing if r in expected] != expected:
            raise Failure("after the viewer: %r" % closing)
        # The keyboard is back in the input field.
        s.wait_focus("input_field", since=focus_before)
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (read_a_section,):
        scenario(binary)
        print("passed:", scenario.__name__)
