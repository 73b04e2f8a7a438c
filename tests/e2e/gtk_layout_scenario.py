"""The window lays out its controls without GTK warnings: in each of the four
interface languages, under a window manager (openbox), the program starts,
Ctrl+P opens the settings and Enter on "Voice" shows the Voice page; stderr
has no Gtk-WARNING or Gtk-CRITICAL line."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, purge, step, wait_until  # noqa: E402
from settings_focus_scenario import under_openbox  # noqa: E402

# The category list's "Voice" and the Voice page's first control, by language.
VOICE_PAGE = {
    "en": ("Voice", "Enable TTS: checked"),
    "cs": ("Hlas", "Zapnout řeč: zaškrtnuto"),
    "sk": ("Hlas", "Zapnúť reč: začiarknuté"),
    "es": ("Voz", "Activar la voz: marcado"),
}


def gtk_complaints(s):
    with open(s.stderr_file, encoding="utf-8", errors="replace") as f:
        return [line for line in f if "Gtk-WARNING" in line or "Gtk-CRITICAL" in line]


def started_in(binary, language):
    """A session in `language`, started and at its prompt."""
    s = Session(binary, settings={"language": language, "user_id": "u-e2e", "last_run_version": "2.0",
                                  "voice_name": "record:en"})
    try:
        s.start()
        wait_until("the greeting", lambda: any(r.startswith("SPEAK_BLOCKING@56 ") for r in s.requests()))
        s.wait_prompt()
    except BaseException:
        s.close()
        raise
    return s


def voice_page_in(binary, language):
    s = started_in(binary, language)
    try:
        start = len(s.requests())
        s.key("ctrl+p")
        wait_until("the settings", lambda: any(r.startswith("SPEAK_PURGE ") for r in heard_after(s, start)))
        category, first = VOICE_PAGE[language]
        step(s, ["Down"], purge(category))
        step(s, ["Return"], purge(first))
        # A late allocation would still report.
        time.sleep(0.5)
        complaints = gtk_complaints(s)
        if complaints:
            raise Failure("%s: GTK complained: %s" % (language, "".join(complaints)))
        s.key("Escape")
    finally:
        s.close()


def every_language(binary):
    with under_openbox():
        for language in VOICE_PAGE:
            voice_page_in(binary, language)


if __name__ == "__main__":
    binary = sys.argv[1]
    for scenario in (every_language,):
        scenario(binary)
        print("passed:", scenario.__name__)
