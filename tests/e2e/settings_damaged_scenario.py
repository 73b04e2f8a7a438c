"""A settings.json that is not one JSON object: the start speaks the error
box, Enter closes it, and only then the window greets. The damaged file is
kept as settings.json.bak and replaced by the defaults. A number beyond the
range of a double is such damage too: the window starts and the box is
heard."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until, xdotool  # noqa: E402

# A damaged file has no language, so the interface is Czech.
ERROR_TEXT = ("Chyba při čtení nastavení, použijí se výchozí hodnoty: "
              "Soubor neobsahuje objekt JSON.")
RANGE_TEXT = ("Chyba při čtení nastavení, použijí se výchozí hodnoty: "
              "Soubor není platný JSON (řádek 1, sloupec 16).")
MAIN_TITLE = "Překladač Tolvan Basicu"


def damaged_settings(binary):
    s = Session(binary, settings={})
    data = os.path.join(s.config, "Fendor", "TolvanBasicInterpreter")
    with open(os.path.join(data, "settings.json"), "w", encoding="utf-8") as f:
        f.write("[]")
    try:
        s.start()
        s.wait_spoken(ERROR_TEXT)
        box = wait_until("the error box",
                         lambda: xdotool("search", "--onlyvisible", "--name", "^Chyba$").split(), limit=10.0)[-1]
        if any("Tolvan Basic" in e["text"] for e in s.spoken()):
            raise Failure("greeted while the error box was open: %r" % [e["text"] for e in s.spoken()])
        with open(os.path.join(data, "settings.json.bak"), encoding="utf-8") as f:
            if f.read() != "[]":
                raise Failure("settings.json.bak does not hold the damaged file")
        with open(os.path.join(data, "settings.json"), encoding="utf-8") as f:
            stored = json.load(f)
        if not isinstance(stored, dict) or len(stored) != 20 or stored["last_run_version"] != "2.0":
            raise Failure("settings.json after the load: %r" % stored)
        xdotool("windowfocus", "--sync", box)
        s.key("Return")
        s.wait_spoken("Tolvan Basic")
        texts = [e["text"] for e in s.spoken()]
        error_at = next(i for i, t in enumerate(texts) if ERROR_TEXT in t)
        greeting_at = next(i for i, t in enumerate(texts) if "Tolvan Basic" in t)
        if not error_at < greeting_at:
            raise Failure("spoken out of order: %r" % texts)
        if "INTERRUPT" not in s.requests():
            raise Failure("the box's speech was not cut off: %r" % s.requests())
    finally:
        s.close()


def number_beyond_double_range(binary):
    s = Session(binary, settings={})
    data = os.path.join(s.config, "Fendor", "TolvanBasicInterpreter")
    damaged = '{"voice_rate": -1e999}'
    with open(os.path.join(data, "settings.json"), "w", encoding="utf-8") as f:
        f.write(damaged)
    try:
        s.start()
        s.wait_spoken(RANGE_TEXT)
        windows = xdotool("search", "--onlyvisible", "--pid", str(s.proc.pid)).split()
        if not any(xdotool("getwindowname", w) == MAIN_TITLE for w in windows):
            raise Failure("no main window among %r" % [xdotool("getwindowname", w) for w in windows])
        with open(os.path.join(data, "settings.json.bak"), encoding="utf-8") as f:
            if f.read() != damaged:
                raise Failure("settings.json.bak does not hold the damaged file")
        s.focus_box("Chyba")
        s.key("Return")
        s.wait_spoken("Tolvan Basic")
        if s.proc.poll() is not None:
            raise Failure("the program ended: " + s.proc.stderr.read())
    finally:
        s.close()


if __name__ == "__main__":
    binary = sys.argv[1]
    damaged_settings(binary)
    print("passed: damaged_settings")
    number_beyond_double_range(binary)
    print("passed: number_beyond_double_range")
