"""The boxes of a start. Without settings.json the first-run question is
spoken (in Czech: no language is stored yet), A (the initial of "Ano") answers
Yes, settings.json holds the Game profile and the program catalog opens. With last_run_version "1.9" the
after-update notice is spoken instead, and after Enter settings.json holds
the new version with the flag cleared. Either way the box is heard first,
then the greeting, then what the answer announces, none of them cut off (the
recording voice speaks slowly enough here for a cut to show)."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402

GAME_PROFILE = {
    "startupaction": "catalog",
    "run_after_open_from_catalog": True,
    "suppress_load_errors_after_loading": True,
    "announce_running_on_start": False,
    "after_run_action": "startup_screen",
}
NOTICE = "The application has been successfully updated to version 2.0. Press Enter."
SLOW_VOICE = {"TOLVAN_SPEECH_RECORD_MS_PER_CHAR": "5"}


def settings_path(s):
    return os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "settings.json")


def read_settings(s):
    try:
        with open(settings_path(s), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def heard_whole_in_order(s, fragments):
    """Each fragment was spoken once, in this order, and what was spoken
    next did not cut it off."""
    # A cut would come within a moment of the last one.
    time.sleep(0.3)
    spoken = s.spoken()
    at = []
    for fragment in fragments:
        found = [i for i, e in enumerate(spoken) if fragment in e["text"]]
        if len(found) != 1:
            raise Failure("%r spoken %d times: %r" % (fragment, len(found), [e["text"] for e in spoken]))
        at.append(found[0])
    if at != sorted(at):
        raise Failure("heard out of order: %r" % [spoken[i]["text"] for i in sorted(at)])
    for i in at:
        if i + 1 < len(spoken) and spoken[i + 1].get("cut"):
            raise Failure("%r was cut off by %r" % (spoken[i]["text"], spoken[i + 1]["text"]))


def first_run_yes(binary):
    s = Session(binary, extra_env=SLOW_VOICE)
    try:
        s.start()
        s.wait_spoken("První spuštění: Vítejte v interpretu Tolvan Basic!")
        spoken = [e["text"] for e in s.spoken() if "První spuštění" in e["text"]][0]
        if "v okně Nastavení. Stiskněte A pro Ano nebo N pro Ne." not in spoken:
            raise Failure("the question's speech: %r" % spoken)
        s.focus_box("První spuštění")
        s.key("a")
        stored = wait_until("the Game profile in settings.json",
                            lambda: (lambda d: d if d and d.get("startupaction") == "catalog" else None)(
                                read_settings(s)))
        wrong = {k: stored.get(k) for k, v in GAME_PROFILE.items() if stored.get(k) != v}
        if wrong:
            raise Failure("settings.json after Yes: %r" % wrong)
        if any("The application has been" in e["text"] for e in s.spoken()):
            raise Failure("a first start spoke the after-update notice")
        # Yes opens the program catalog. Its host never resolves here: the
        # error box comes first, then the empty catalog, left with Escape.
        s.focus_box("Chyba")
        s.key("Return")
        s.wait_spoken("Katalog programů")
        time.sleep(0.5)
        s.key("Escape")
        s.wait_spoken("Interaktivní režim")
        heard_whole_in_order(s, ["První spuštění: Vítejte", "Překladač Tolvan Basicu\nPřipraven",
                                 "Interaktivní režim"])
        heard = [e["text"] for e in s.spoken()]
        greeting = next(i for i, t in enumerate(heard) if "Připraven" in t)
        catalog = next(i for i, t in enumerate(heard) if "Katalog programů" in t)
        if not greeting < catalog:
            raise Failure("the catalog came before the greeting: %r" % heard)
    finally:
        s.close()


def after_update_enter(binary):
    s = Session(binary, settings={"language": "en", "last_run_version": "1.9"}, extra_env=SLOW_VOICE)
    try:
        s.start()
        s.wait_spoken(NOTICE)
        stored = read_settings(s)
        if not stored or stored.get("first_run_after_update") is not True:
            raise Failure("the flag is not set while the notice is open: %r" % stored)
        s.focus_box("Update successful")
        s.key("Return")
        stored = wait_until("the flag cleared in settings.json",
                            lambda: (lambda d: d if d and d.get("first_run_after_update") is False else None)(
                                read_settings(s)))
        if stored.get("last_run_version") != "2.0":
            raise Failure("last_run_version after the notice: %r" % stored.get("last_run_version"))
        s.wait_spoken("Interactive mode")
        heard_whole_in_order(s, [NOTICE, "Tolvan Basic Interpreter\nReady", "Interactive mode"])
        if any("First start" in e["text"] for e in s.spoken()):
            raise Failure("the start showed both boxes")
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    first_run_yes(binary)
    print("passed: first_run_yes")
    after_update_enter(binary)
    print("passed: after_update_enter")
