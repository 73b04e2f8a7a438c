"""Large and hostile catalogs end to end, the real program against the
loopback HTTPS server: a catalog of 12,000 programs is listed and the
program started again, twice, with every setting kept; names of a megabyte
are listed cut and spoken whole, and every key is answered; a notice naming
100,000 new programs shows its box. The times are printed to be quoted."""
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until, xdotool  # noqa: E402
from loopback_server import LoopbackServer  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
CATALOG = "/tolvan/interpreter/catalog.json"
SETTINGS_ERROR = "Error reading settings"


def settings_of(s):
    path = os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "settings.json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def data_files(s):
    return sorted(os.listdir(os.path.join(s.config, "Fendor", "TolvanBasicInterpreter")))


def start_ready(s, first):
    """Starts (again) and waits for the greeting; returns the number of
    utterances logged before this start."""
    mark = len(s.spoken())
    s.end_expected = False
    s.start()
    s.wait_screen(GREETING)
    wait_until("Ready", lambda: any("Ready" in e["text"] for e in s.spoken()[mark:]), limit=30.0)
    s.wait_prompt()
    if not first and any(SETTINGS_ERROR in e["text"] for e in s.spoken()[mark:]):
        raise Failure("the settings were not read: %r" % [e["text"][:200] for e in s.spoken()[mark:]])
    return mark


def heard_since(s, mark, fragment, limit):
    return wait_until("speech of " + repr(fragment[:60]),
                      lambda: next((e for e in s.spoken()[mark:] if fragment in e["text"]), None), limit)


def speech_log_size(s):
    try:
        return os.path.getsize(s.speech_file)
    except OSError:
        return 0


def answered_in(s, key, limit):
    """Presses `key` and returns the seconds until something more was
    spoken or sounded (the speech log or the trace grew)."""
    sizes = (speech_log_size(s), os.path.getsize(s.trace_file))
    t0 = time.time()
    s.key(key)
    wait_until("an answer to " + key,
               lambda: (speech_log_size(s), os.path.getsize(s.trace_file)) != sizes, limit=limit, step=0.002)
    return time.time() - t0


def twelve_thousand_programs_then_two_restarts(binary, pki):
    catalog = [{"name": "Program %05d" % i, "author": "Author %d" % (i % 50), "year": 1980 + i % 40,
                "url": "https://example.test/tolvan/programs/program-number-%05d.bas" % i} for i in range(12000)]
    server = LoopbackServer(pki, {CATALOG: {"body": json.dumps(catalog)}})
    # The program makes its programs folder: this one lies in a folder of
    # the scenario's own.
    outside = tempfile.mkdtemp(prefix="tolvan-e2e-folder-")
    mine = {"language": "en", "voice_rate": 4, "voice_volume": 70, "sounds_enabled": False,
            "programs_folder": os.path.join(outside, "my own programs"), "after_run_action": "conversational",
            "collect_analytics": False, "check_updates_on_start": False}
    s = Session(binary, settings=mine, extra_env={"TOLVAN_SERVICE_HOST": server.host},
                wrapper=server.trusting_wrapper())
    try:
        for round in range(3):
            mark = start_ready(s, first=round == 0)
            stored = settings_of(s)
            for key, value in mine.items():
                if stored.get(key) != value:
                    raise Failure("start %d: %s is %r, was %r" % (round + 1, key, stored.get(key), value))
            if round > 0 and len(stored["catalog_last_seen_ids"]) != 12000:
                raise Failure("start %d: %d seen programs kept" % (round + 1, len(stored["catalog_last_seen_ids"])))
            if any(".bak" in name for name in data_files(s)):
                raise Failure("start %d: the data folder holds %r" % (round + 1, data_files(s)))
            if round == 2:
                break
            s.key("ctrl+k")
            heard_since(s, mark, "Program 00000, Author 0, 1980", limit=60.0)
            stored = settings_of(s)
            if len(stored["catalog_last_seen_ids"]) != 12000:
                raise Failure("%d seen programs stored" % len(stored["catalog_last_seen_ids"]))
            print("settings.json after the listing: %d bytes" % os.path.getsize(
                os.path.join(s.config, "Fendor", "TolvanBasicInterpreter", "settings.json")))
            time.sleep(0.3)
            s.key("Escape")
            heard_since(s, mark, "Interactive mode", limit=15.0)
            time.sleep(0.5)
            s.key("alt+F4")
            if s.wait_exit(limit=30.0) != 0:
                raise Failure(s.ended_how())
    finally:
        s.close()
        server.stop()
        shutil.rmtree(outside, ignore_errors=True)


def megabyte_names_answer_every_key(binary, pki):
    megabyte = 1 << 20
    names = [letter + letter.lower() * (megabyte - 1) for letter in "ABC"]
    catalog = [{"name": n, "author": "Author", "year": 1990, "url": n[0].lower() + ".bas"} for n in names]
    server = LoopbackServer(pki, {CATALOG: {"body": json.dumps(catalog)}})
    s = Session(binary, settings={"language": "en", "collect_analytics": False, "check_updates_on_start": False},
                extra_env={"TOLVAN_SERVICE_HOST": server.host}, wrapper=server.trusting_wrapper())
    try:
        mark = start_ready(s, first=True)
        t0 = time.time()
        s.key("ctrl+k")
        heard_since(s, mark, names[0] + ", Author, 1990", limit=10.0)
        first_row = time.time() - t0
        times = []
        for key, name in (("Down", names[1]), ("Down", names[2]), ("Up", names[1]), ("Up", names[0])):
            time.sleep(0.4)
            before = len(s.spoken())
            # The window answers within 100 ms; a window that lays out the
            # whole name takes seconds.
            times.append((key, answered_in(s, key, limit=0.6)))
            heard_since(s, before, name + ", Author, 1990", limit=5.0)
        time.sleep(0.4)
        before = len(s.spoken())
        times.append(("Escape", answered_in(s, "Escape", limit=0.6)))
        heard_since(s, before, "Interactive mode", limit=5.0)
        print("1 MB names: Ctrl+K to the first row spoken %.2f s; keys answered in %s" % (
            first_row, ", ".join("%s %.0f ms" % (k, t * 1000) for k, t in times)))
        time.sleep(0.5)
        s.key("alt+F4")
        if s.wait_exit(limit=30.0) != 0:
            raise Failure(s.ended_how())
    finally:
        s.close()
        server.stop()


def notice_of_a_hundred_thousand_names(binary, pki):
    count = 100000
    catalog = [{"name": "Program %06d" % i, "url": "p%06d.bas" % i} for i in range(count)]
    server = LoopbackServer(pki, {CATALOG: {"body": json.dumps(catalog)}})
    s = Session(binary, settings={"language": "en", "collect_analytics": False, "check_updates_on_start": False,
                                  "catalog_last_seen_ids": ["gone.bas"]},
                extra_env={"TOLVAN_SERVICE_HOST": server.host}, wrapper=server.trusting_wrapper())
    try:
        mark = start_ready(s, first=True)
        t0 = time.time()
        s.key("ctrl+k")

        def catalog_windows():
            found = [w for w in xdotool("search", "--onlyvisible", "--pid", str(s.proc.pid)).split()
                     if xdotool("getwindowname", w) == "Program catalog"]
            return found if len(found) >= 2 else None
        # The catalog and, above it, the box under the same caption.
        # Laying out the whole notice held the window for many seconds.
        box = wait_until("the notice's box", catalog_windows, limit=8.0, step=0.01)[-1]
        shown = time.time() - t0
        notice = heard_since(s, mark, "A total of 100000 new programs were added to the catalog: Program 000000, ",
                             limit=10.0)
        if "Program %06d and Program %06d. Press Enter." % (count - 2, count - 1) not in notice["text"]:
            raise Failure("the notice ends %r" % notice["text"][-80:])
        print("100,000 new names: Ctrl+K to the box on screen %.2f s" % shown)
        xdotool("windowfocus", "--sync", box)
        s.key("Return")
        heard_since(s, mark, "Program 000000, unknown author, ", limit=20.0)
        if len(settings_of(s)["catalog_last_seen_ids"]) != count:
            raise Failure("the seen programs were not stored")
        time.sleep(0.3)
        s.key("Escape")
        heard_since(s, mark, "Interactive mode", limit=15.0)
        time.sleep(0.5)
        s.key("alt+F4")
        if s.wait_exit(limit=30.0) != 0:
            raise Failure(s.ended_how())
    finally:
        s.close()
        server.stop()


if __name__ == "__main__":
    binary = sys.argv[1]
    pki = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "test-pki")
    chosen = sys.argv[2:]
    for scenario in (twelve_thousand_programs_then_two_restarts, megabyte_names_answer_every_key,
                     notice_of_a_hundred_thousand_names):
        if chosen and scenario.__name__ not in chosen:
            continue
        scenario(binary, pki)
        print("passed:", scenario.__name__)
