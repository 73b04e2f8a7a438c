"""The program catalog end to end: the real program, its service host
pointed at the loopback HTTPS server whose CA is made the system bundle in
a private mount namespace. Ctrl+K opens the catalog, its first program is
heard, Down and Enter choose the second, which is downloaded, announced and
pinged; F1 runs it and its output is spoken; Alt+F4 ends the program with
nothing to save. A record whose address is blank, chosen again and again:
"ERROR: Record has no URL." (spoken without its line break), then "Ready"
once and "Interactive mode" last, every time."""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402
from loopback_server import LoopbackServer  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
PROGRAMS = "/tolvan/interpreter/programs/"
TRACK = "/tolvan/interpreter/analytics/track.php"
PRINT, END, QUOTE = 0x96, 0x80, 0x22


def tokenized(lines):
    """A .bas file of (line number, token bytes) records."""
    body, address = b"", 257
    for number, tokens in lines:
        address += 4 + len(tokens) + 1
        body += struct.pack("<HH", address, number) + tokens + b"\0"
    body += b"\0\0"
    data = b"\xC2" + struct.pack("<H", len(body)) + body
    return data + b"\x1A" * (-len(data) % 128)


def print_line(text):
    return bytes([PRINT, QUOTE]) + text.encode("ascii") + bytes([QUOTE])


def routes():
    hello = tokenized([(10, print_line("HELLO FROM THE CATALOG")), (20, bytes([END]))])
    other = tokenized([(10, print_line("ALPHA"))])
    catalog = ('[{"name": "Alpha", "author": "Ann", "year": 1988, "url": "alpha.bas"},'
               ' {"name": "Hello", "author": "Bob", "year": 1989, "url": "games/hello.bas"},'
               ' {"name": "Nowhere", "author": "Cy", "year": 1990, "url": "  "}]')
    return {
        "/tolvan/interpreter/catalog.json": {"body": catalog},
        PROGRAMS + "alpha.bas": {"body_latin1": other.decode("latin-1")},
        PROGRAMS + "games/hello.bas": {"body_latin1": hello.decode("latin-1")},
        TRACK: {"body": "ok"},
    }


def choose_and_run(binary, pki):
    server = LoopbackServer(pki, routes())
    s = Session(binary, settings={"language": "en", "collect_analytics": True},
                extra_env={"TOLVAN_SERVICE_HOST": server.host}, wrapper=server.trusting_wrapper())
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Ready")
        s.wait_prompt()
        s.key("ctrl+k")
        s.wait_spoken("Program catalog")
        s.wait_spoken("Alpha")
        time.sleep(0.3)
        s.key("Down")
        s.wait_spoken("Hello")
        time.sleep(0.2)
        s.key("Return")
        s.wait_spoken("Program loaded from catalog successfully")
        s.wait_spoken("Interactive mode")
        time.sleep(0.3)
        s.key("F1")
        s.wait_spoken("HELLO FROM THE CATALOG", limit=20.0)
        # Leaving out the version file the update check reads at the start.
        gets = [r["path"] for r in server.requests()
                if r["method"] == "GET" and r["path"] != "/tolvan/interpreter/version.txt"]
        if gets != ["/tolvan/interpreter/catalog.json", PROGRAMS + "games/hello.bas"]:
            raise Failure("fetched %r" % gets)
        pings = [r["body"] for r in server.requests() if r["method"] == "POST" and "play_game" in r["body"]]
        if len(pings) != 1 or not pings[0].startswith("action=play_game&data=games%2Fhello.bas&uuid="):
            raise Failure("pings %r" % pings)
        heard = [e["text"] for e in s.spoken()]
        order = [next(i for i, t in enumerate(heard) if f in t)
                 for f in ("Program catalog", "Alpha", "Hello", "Program loaded from catalog", "HELLO FROM")]
        if order != sorted(order):
            raise Failure("heard out of order: %r" % heard)
        print("heard:", heard)
        time.sleep(1.0)
        s.key("alt+F4")
        if s.wait_exit() != 0:
            raise Failure(s.ended_how())
    finally:
        s.close()
        server.stop()


def a_record_without_an_address(binary, pki):
    server = LoopbackServer(pki, routes())
    s = Session(binary, settings={"language": "en"},
                extra_env={"TOLVAN_SERVICE_HOST": server.host}, wrapper=server.trusting_wrapper())
    error = "SPEAK_BLOCKING@56 ERROR: Record has no URL."
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Ready")
        s.wait_prompt()
        for attempt in range(4):
            mark = len(s.requests())
            s.key("ctrl+k")
            wait_until("the catalog's first row", lambda: any("Alpha" in r for r in s.requests()[mark:]))
            time.sleep(0.3)
            s.key("End")
            wait_until("the blank record", lambda: any("Nowhere" in r for r in s.requests()[mark:]))
            time.sleep(0.2)
            start = len(s.requests())
            s.key("Return")
            wait_until("the mode", lambda: "SPEAK_PURGE Interactive mode" in s.requests()[start:])
            time.sleep(0.6)
            said = [r for r in s.requests()[start:] if r.startswith("SPEAK")]
            if said != [error, "SPEAK_PURGE Ready", "SPEAK_PURGE Interactive mode"]:
                raise Failure("attempt %d heard %r" % (attempt, said))
        if "ERROR: Record has no URL.\nReady\n" not in s.screen():
            raise Failure("the screen: %r" % s.screen())
    finally:
        s.close()
        server.stop()


if __name__ == "__main__":
    binary = sys.argv[1]
    pki = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "test-pki")
    for scenario in (choose_and_run, a_record_without_an_address):
        scenario(binary, pki)
        print("passed:", scenario.__name__)
