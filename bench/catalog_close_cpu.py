"""Measures, on the real program under a virtual X server (run it with
tests/run-under-x.sh python3 bench/catalog_close_cpu.py BINARY [SHAPE]),
the processor time the program spends after the catalog was opened and
closed with Escape three times while its catalog of about 2.3 MB was still
being read: the CPU seconds of the three rounds, and of the 5 s after them.
SHAPE: "records" (27,000 programs, the default), "wide" (one program of
170,000 keys) or "big" (16 MB of 190,000 programs, whose reading takes
seconds however it is done: Escape comes 1.5 s after the request, during
the reading, so the figure after the rounds shows whether it was cancelled)."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from e2e_support import Session, wait_until  # noqa: E402
from loopback_server import LoopbackServer  # noqa: E402

CATALOG = "/tolvan/interpreter/catalog.json"


def catalog(shape):
    if shape == "big":
        return json.dumps([{"name": "Program %06d" % i, "author": "Author %d" % (i % 90), "year": 1980 + i % 40,
                            "url": "p%06d.bas" % i} for i in range(190000)])
    if shape == "wide":
        program = {"name": "Wide", "url": "wide.bas"}
        program.update(("k%07d" % i, 0) for i in range(170000))
        return json.dumps([program], separators=(",", ":"))
    return json.dumps([{"name": "Program %05d" % i, "author": "Author %d" % (i % 90), "year": 1980 + i % 40,
                        "url": "p%05d.bas" % i} for i in range(27000)])


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    binary = sys.argv[1]
    shape = sys.argv[2] if len(sys.argv) > 2 else "records"
    body = catalog(shape)
    pki = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "test-pki")
    server = LoopbackServer(pki, {CATALOG: {"body": body}})
    s = Session(binary, settings={"language": "en", "collect_analytics": False, "check_updates_on_start": False},
                extra_env={"TOLVAN_SERVICE_HOST": server.host}, wrapper=server.trusting_wrapper())
    try:
        s.start()
        s.wait_spoken("Ready")
        time.sleep(1.0)
        before = cpu_seconds(s.proc.pid)
        for round in range(3):
            gets = len([r for r in server.requests() if r["path"] == CATALOG])
            mark = len(s.spoken())
            s.key("ctrl+k")
            wait_until("the catalog's request",
                       lambda: len([r for r in server.requests() if r["path"] == CATALOG]) > gets, limit=20.0)
            time.sleep(1.5 if shape == "big" else 0.2)
            s.key("Escape")
            wait_until("Interactive mode",
                       lambda: any("Interactive mode" in e["text"] for e in s.spoken()[mark:]), limit=60.0)
            time.sleep(0.3)
        rounds = cpu_seconds(s.proc.pid)
        time.sleep(5.0)
        after = cpu_seconds(s.proc.pid)
        print("catalog of %.1f MB (%s): three open and close rounds %.2f CPU-s; the 5 s after them %.2f CPU-s"
              % (len(body) / 1e6, shape, rounds - before, after - rounds))
    finally:
        s.close()
        server.stop()


if __name__ == "__main__":
    main()
