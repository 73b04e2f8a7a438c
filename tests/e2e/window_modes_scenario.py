"""The two window modes and the Program menu's keys, by ear: Ctrl+F6 says
"Editor mode" and then the editor's line, Ctrl+F6 again "Interactive mode.";
F2 shows LIST, says "Listing" and lists; Shift+F5 says "Load file? Enter
name" and leaves LOAD with the caret between its quotes."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, wait_until  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"


def modes_and_program_keys(binary):
    s = Session(binary, settings={"language": "en"})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        # Typed program lines reach the editor.
        s.type("20 PRINT 2")
        s.key("Return")
        # A line typed ahead is echoed at once, before the previous line's
        # prompt: the second line waits for the first one's.
        s.wait_screen(GREETING + "20 PRINT 2\nReady\n")
        s.type("10 PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + "20 PRINT 2\nReady\n10 PRINT 1\nReady\n")
        wait_until("both prompts", lambda: s.requests().count("SPEAK_PURGE Ready") >= 2)

        # The editor: its title blocks, then the line under the caret.
        s.key("ctrl+F6")
        wait_until("the editor's line",
                   lambda: any(r.startswith("SPEAK_PURGE 10 PRINT 1") or r.startswith("SPEAK_PURGE 20 PRINT 2")
                               for r in after(s.requests(), "SPEAK_BLOCKING@56 Editor mode")))
        # F2 in the editor reports the caret's line and lists nothing.
        shown = s.screen()
        s.key("ctrl+Home")
        s.key("F2")
        wait_until("the position report", lambda: "SPEAK_PURGE Line 10, character 1" in s.requests())
        if s.screen() != shown:
            raise Failure("F2 in the editor changed the screen: %r" % s.screen())

        s.key("ctrl+F6")
        wait_until("interactive mode", lambda: "SPEAK_PURGE Interactive mode." in s.requests())

        # F2 lists with its phrase before the listing.
        s.key("F2")
        s.wait_screen(shown + "LIST\n10 PRINT 1\n20 PRINT 2\nReady\n")
        heard = after(s.requests(), "SPEAK_BLOCKING@56 Listing")
        if heard[:3] != ["SPEAK_BLOCKING@56 Listing", "SPEAK_BLOCKING@56 10 PRINT 1",
                         "SPEAK_BLOCKING@56 20 PRINT 2"]:
            raise Failure("after F2: %r" % heard)
        back = after(s.requests(), "SPEAK_PURGE Interactive mode.")
        # The prompt after the switch back is silent.
        between = back[:back.index("SPEAK_BLOCKING@56 Listing")]
        if "SPEAK_PURGE Ready" in between:
            raise Failure("the switch back said Ready: %r" % between)

        # Shift+F5: the template waits for a name between its quotes.
        s.key("shift+F5")
        wait_until("the load prompt", lambda: "SPEAK_PURGE Load file? Enter name" in s.requests())
        s.type("NOSUCH")
        s.key("Return")
        wait_until("the LOAD line", lambda: 'LOAD "NOSUCH"\n' in s.screen())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (modes_and_program_keys,):
        scenario(binary)
        print("passed:", scenario.__name__)
