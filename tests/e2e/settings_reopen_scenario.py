"""The settings dialog opened a second time lays out its pages without GTK
warnings: under openbox, in English, Slovak and Spanish, Ctrl+P, Down, Down,
Return, Tab, Escape, then Ctrl+P, Down, Down, Escape; each key is heard as it
should be, and stderr has no Gtk-WARNING or Gtk-CRITICAL line."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, heard_after, purge, step, wait_until  # noqa: E402
from gtk_layout_scenario import gtk_complaints, started_in  # noqa: E402
from settings_focus_scenario import under_openbox  # noqa: E402

# What each language says: the dialog's title and first line, the Voice and
# Sounds categories, the Sounds page's check box and slider, the cancel and
# the mode after it.
WORDS = {
    "en": {"title": "Settings", "first": "Categories: General", "voice": "Voice", "sounds": "Sounds",
           "check": "Enable sounds: checked", "slider": "Sounds volume: 100", "cancelled": "Cancelled",
           "mode": "Interactive mode"},
    "sk": {"title": "Nastavenia", "first": "Kategórie: Všeobecné", "voice": "Hlas", "sounds": "Zvuky",
           "check": "Zapnúť zvuky: začiarknuté", "slider": "Hlasitosť zvukov: 100", "cancelled": "Zrušené",
           "mode": "Interaktívny režim"},
    "es": {"title": "Configuración", "first": "Categorías: General", "voice": "Voz", "sounds": "Sonidos",
           "check": "Activar los sonidos: marcado", "slider": "Volumen de los sonidos: 100",
           "cancelled": "Cancelado", "mode": "Modo interactivo"},
}


def open_settings(s, words):
    mark = len(s.requests())
    s.key("ctrl+p")
    wait_until("the settings", lambda: purge(words["first"]) in heard_after(s, mark))
    heard = heard_after(s, mark)
    if heard[:2] != ["SPEAK_BLOCKING@56 " + words["title"], purge(words["first"])]:
        raise Failure("the dialog opened with %r" % heard)
    time.sleep(0.3)


def cancel(s, words):
    mark = len(s.requests())
    s.key("Escape")
    wait_until("the mode", lambda: purge(words["mode"]) in heard_after(s, mark))
    heard = [r for r in heard_after(s, mark) if r.startswith("SPEAK")]
    if heard != ["SPEAK_BLOCKING@56 " + words["cancelled"], purge(words["mode"])]:
        raise Failure("after Escape heard %r" % heard)
    time.sleep(0.3)


def open_twice_in(binary, language):
    words = WORDS[language]
    s = started_in(binary, language)
    try:
        open_settings(s, words)
        step(s, ["Down"], purge(words["voice"]))
        step(s, ["Down"], purge(words["sounds"]))
        step(s, ["Return"], purge(words["check"]))
        step(s, ["Tab"], purge(words["slider"]))
        cancel(s, words)
        open_settings(s, words)
        step(s, ["Down"], purge(words["voice"]))
        step(s, ["Down"], purge(words["sounds"]))
        cancel(s, words)
        complaints = gtk_complaints(s)
        if complaints:
            raise Failure("%s: GTK complained: %s" % (language, "".join(complaints)))
    finally:
        s.close()


def every_language(binary):
    with under_openbox():
        for language in WORDS:
            open_twice_in(binary, language)
            print("passed:", language)


if __name__ == "__main__":
    every_language(sys.argv[1])
