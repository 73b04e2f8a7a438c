"""The interface language chosen in the settings dialog by keys, and the
voice that follows it: a Spanish user hears the language choice say
Español; a Czech user chooses Slovenčina (or Español), confirms the
language notice, and after a restart the interface is in that language and
every utterance uses a voice of it, which the Voice page names."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, heard_after, purge, step, wait_until  # noqa: E402

# What the Czech interface says on the way to the language choice.
CS = {"title": "Nastavení", "categories": "Kategorie: Obecné", "notice": "Informace",
      "check": "Kontrolovat aktualizace po spuštění: zaškrtnuto",
      "changed": "Jazyk byl změněn.", "saved": "Nastavení uloženo.", "choice": "Jazyk aplikace: Čeština"}
ES = {"title": "Configuración", "categories": "Categorías: General",
      "check": "Buscar actualizaciones al iniciar: marcado"}


def settings_file(s):
    return os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "settings.json")


def open_general_choice(s, words, choice):
    """Ctrl+P, Enter into the General page and Tab to the language choice,
    which is heard as `choice`; `words` are the interface's own."""
    start = len(s.requests())
    s.key("ctrl+p")
    s.focus_box(words["title"])
    wait_until("the category list", lambda: purge(words["categories"]) in heard_after(s, start))
    time.sleep(0.2)
    step(s, ["Return"], purge(words["check"]))
    step(s, ["Tab"], purge(choice))


def tab_to_ok(s):
    for _ in range(6):
        mark = len(s.requests())
        s.key("Tab")
        try:
            wait_until("the next control", lambda: len(heard_after(s, mark)) > 0, limit=5.0)
        except Failure:
            continue
        time.sleep(0.2)
        if purge("OK") in heard_after(s, mark):
            return
    raise Failure("OK was not reached: heard %r" % heard_after(s, 0)[-8:])


def choose_language(binary, name, code):
    """A Czech user moves the choice down to `name` and presses OK; the notice is heard and closed. The stored settings."""
    s = Session(binary, settings={"user_id": "u-e2e", "last_run_version": "2.0", "voice_name": "record:cs"})
    try:
        s.start()
        greeting = s.wait_spoken("Překladač Tolvan Basicu")
        if greeting.get("voice") != "record:cs":
            raise Failure("the Czech greeting was spoken by %r" % greeting.get("voice"))
        s.wait_prompt()
        open_general_choice(s, CS, CS["choice"])
        for _ in range(4):
            mark = len(s.requests())
            s.key("Down")
            wait_until("the next entry", lambda: heard_after(s, mark))
            time.sleep(0.2)
            if purge(name) in heard_after(s, mark):
                break
        else:
            raise Failure(name + " is not among the entries")
        tab_to_ok(s)
        mark = len(s.requests())
        s.key("space")
        s.wait_spoken(CS["changed"])
        s.focus_box(CS["notice"])
        s.key("Return")
        wait_until("the confirmation", lambda: "SPEAK_BLOCKING@56 " + CS["saved"] in heard_after(s, mark))
        with open(settings_file(s), encoding="utf-8") as f:
            stored = json.load(f)
    finally:
        s.close()
    if stored.get("language") != code:
        raise Failure("settings.json holds %r" % stored)
    # The programs folder is in this session's home, which is gone: the
    # restart would make it again, outside its own folder.
    stored.pop("programs_folder", None)
    return stored


def czech_to_slovak_voice_follows(binary):
    stored = choose_language(binary, "Slovenčina", "sk")
    again = Session(binary, settings=stored)
    try:
        again.start()
        again.wait_spoken("Prekladač Tolvan Basicu")
        again.wait_prompt()
        voices = {e["voice"] for e in again.spoken() if e["text"]}
        if voices != {"record:sk"}:
            raise Failure("after the restart the voices were %r" % voices)
        start = len(again.requests())
        again.key("ctrl+p")
        again.focus_box("Nastavenia")
        wait_until("the category list", lambda: purge("Kategórie: Všeobecné") in heard_after(again, start))
        time.sleep(0.2)
        step(again, ["Down"], purge("Hlas"))
        step(again, ["Return"], purge("Zapnúť reč: začiarknuté"))
        step(again, ["Tab"], purge("Hlas: Recorded Slovak"))
        again.key("Escape")
        time.sleep(0.3)
        voices = {e["voice"] for e in again.spoken() if e["text"]}
        if voices != {"record:sk"}:
            raise Failure("the dialog was spoken by %r" % voices)
        with open(settings_file(again), encoding="utf-8") as f:
            kept = json.load(f)
        if kept.get("voice_name") != "record:sk":
            raise Failure("settings.json names the voice %r" % kept.get("voice_name"))
    finally:
        again.close()


def czech_to_spanish_interface(binary):
    stored = choose_language(binary, "Español", "es")
    again = Session(binary, settings=stored)
    try:
        again.start()
        again.wait_screen("Traductor Tolvan Basic\nListo\n")
        greeting = again.wait_spoken("Traductor Tolvan Basic")
        if greeting.get("voice") != "record:es":
            raise Failure("the Spanish greeting was spoken by %r" % greeting.get("voice"))
    finally:
        again.close()


def spanish_user_hears_espanol(binary):
    s = Session(binary, settings={"language": "es", "user_id": "u-e2e", "last_run_version": "2.0"})
    try:
        s.start()
        s.wait_spoken("Traductor Tolvan Basic")
        s.wait_prompt()
        open_general_choice(s, ES, "Idioma de la aplicación: Español")
        start = len(s.requests())
        s.key("Escape")
        wait_until("the cancel", lambda: "SPEAK_BLOCKING@56 Cancelado" in heard_after(s, start))
        with open(settings_file(s), encoding="utf-8") as f:
            if json.load(f).get("language") != "es":
                raise Failure("the language was changed")
    finally:
        s.close()


if __name__ == "__main__":
    spanish_user_hears_espanol(sys.argv[1])
    print("passed: spanish_user_hears_espanol")
    czech_to_slovak_voice_follows(sys.argv[1])
    print("passed: czech_to_slovak_voice_follows")
    czech_to_spanish_interface(sys.argv[1])
    print("passed: czech_to_spanish_interface")
