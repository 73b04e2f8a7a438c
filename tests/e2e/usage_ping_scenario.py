"""The usage ping end to end: the real program, its service host pointed at
the loopback HTTPS server whose CA is made the system bundle in a private
mount namespace, sends exactly one start ping about 2 s after the window is
shown, byte for byte; with the ping off nothing reaches the server; without
the test CA in the bundle the server is not trusted and hears no request;
and Alt+F4 while the ping waits on a silent server ends the program at once
with status 0."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402
from loopback_server import LoopbackServer  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
TRACK = "/tolvan/interpreter/analytics/track.php"
USER_ID = "3b241101-e2bb-4255-8caf-4136c566a962"


def session(binary, server, settings, trusted=True):
    # The silent update check would be another request to the server.
    settings = dict(settings, check_updates_on_start=False)
    return Session(binary, settings=settings, extra_env={"TOLVAN_SERVICE_HOST": server.host},
                   wrapper=server.trusting_wrapper() if trusted else None)


def one_start_ping(binary, pki):
    server = LoopbackServer(pki, {TRACK: {"body": "ok"}})
    s = session(binary, server, {"language": "en", "user_id": USER_ID})
    try:
        s.start()
        shown = s.window_shown_at
        log = server.wait_for_requests(1)
        after = time.time() - shown
        # The Part fixes the 2.0 s before the ping: it cannot come sooner.
        if after < 1.5:
            raise Failure("the ping came %.2f s after the window was shown" % after)
        r = log[0]
        if r["method"] != "POST" or r["path"] != TRACK:
            raise Failure("request %s %s" % (r["method"], r["path"]))
        expected = "action=app_start&data=2.0&uuid=" + USER_ID
        if r["body"] != expected:
            raise Failure("body %r, expected %r" % (r["body"], expected))
        headers = {k.lower(): v for k, v in r["headers"]}
        if headers.get("content-type") != "application/x-www-form-urlencoded":
            raise Failure("content type %r" % headers.get("content-type"))
        if "user-agent" in headers or "cookie" in headers:
            raise Failure("headers of our own: %r" % r["headers"])
        s.wait_screen(GREETING)
        time.sleep(3.0)  # a second start ping would have come by now
        if len(server.requests()) != 1:
            raise Failure("%d requests: %r" % (len(server.requests()), server.requests()))
        print("start ping %.2f s after the window was shown" % after)
        s.key("alt+F4")
        if s.wait_exit() != 0:
            raise Failure(s.ended_how())
    finally:
        s.close()
        server.stop()


def nothing_when_off(binary, pki):
    server = LoopbackServer(pki, {TRACK: {"body": "ok"}})
    s = session(binary, server, {"language": "en", "user_id": USER_ID, "collect_analytics": False})
    try:
        s.start()
        s.wait_screen(GREETING)
        time.sleep(max(0.0, s.window_shown_at + 5.0 - time.time()))
        if server.requests():
            raise Failure("the ping is off, yet the server heard %r" % server.requests())
    finally:
        s.close()
        server.stop()


def untrusted_without_the_bundle(binary, pki):
    # The program trusts only the system bundle: no switch makes it trust
    # the test CA, so no request gets past the handshake.
    server = LoopbackServer(pki, {TRACK: {"body": "ok"}})
    s = session(binary, server, {"language": "en", "user_id": USER_ID}, trusted=False)
    try:
        s.start()
        s.wait_screen(GREETING)
        time.sleep(max(0.0, s.window_shown_at + 5.0 - time.time()))
        if server.requests():
            raise Failure("an untrusted server heard %r" % server.requests())
    finally:
        s.close()
        server.stop()


def close_while_the_ping_waits(binary, pki):
    server = LoopbackServer(pki, {TRACK: {"body": "late", "delay": 600}})
    s = session(binary, server, {"language": "en", "user_id": USER_ID})
    try:
        s.start()
        s.wait_screen(GREETING)
        server.wait_for_requests(1)
        pressed = time.time()
        s.key("alt+F4")
        status = s.wait_exit()
        took = time.time() - pressed
        if status != 0:
            raise Failure(s.ended_how())
        print("closed %.2f s after Alt+F4 with the ping pending" % took)
    finally:
        s.close()
        server.stop()


if __name__ == "__main__":
    binary = sys.argv[1]
    pki = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "test-pki")
    for scenario in (one_start_ping, nothing_when_off, untrusted_without_the_bundle, close_while_the_ping_waits):
        scenario(binary, pki)
        print("passed:", scenario.__name__)
