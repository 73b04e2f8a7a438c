"""The update check end to end, against the loopback server trusted as the
system bundle. A newer version.txt: the silent check's offer is spoken
within 2 s of the greeting, Escape declines it and the window goes on
working. Ctrl+U with the same version: the up-to-date announcement and box,
Enter, and back to "Interactive mode". Yes on the offer with a signed
installer on the server: "Installing, please wait.", and since this build
trusts no publisher, the failure box; the window stays open."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, wait_until  # noqa: E402
from loopback_server import LoopbackServer  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
VERSION = "/tolvan/interpreter/version.txt"
INSTALLER = "/tolvan/interpreter/tbisetup.exe"
# The start's usage ping, 2 s after the start, is no part of the check.
TRACK = "/tolvan/interpreter/analytics/track.php"
OFFER = "A new version 2.1 is available. Do you want to install it? Press Enter for Yes or Escape for No."
SIGNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "signed_installer.py")


def session(binary, server, settings):
    return Session(binary, settings=settings, extra_env={"TOLVAN_SERVICE_HOST": server.host},
                   wrapper=server.trusting_wrapper())


def spoken_at(s, fragment):
    entry = s.wait_spoken(fragment)
    return entry["time_ms"]


def offer_then_escape(binary, pki):
    server = LoopbackServer(pki, {VERSION: {"body": "2.1\n"}})
    s = session(binary, server, {"language": "en"})
    try:
        s.start()
        greeting_ms = spoken_at(s, "Tolvan Basic Interpreter")
        offer_ms = spoken_at(s, OFFER)
        gap = (offer_ms - greeting_ms) / 1000.0
        if gap > 2.0:
            raise Failure("the offer came %.2f s after the greeting" % gap)
        print("offer spoken %.2f s after the greeting" % gap)
        s.focus_box("Update")
        focus = len(s.focus_changes())
        s.key("Escape")
        try:
            wait_until("Interactive mode after the offer",
                       lambda: any("Interactive mode" in e["text"] and e["time_ms"] > offer_ms for e in s.spoken()))
        except Failure:
            raise Failure("heard %r; requests %r" % ([e["text"] for e in s.spoken()], s.requests()))
        # Back in the field after the box: keys typed before would go to the box.
        s.wait_focus("input_field", since=focus)
        s.wait_prompt()
        s.type("PRINT 6*7\n")
        wait_until("the answer 42", lambda: s.screen().endswith("PRINT 6*7\n 42\nReady\n"))
        paths = [r["path"] for r in server.requests()]
        if paths.count(VERSION) != 1 or INSTALLER in paths:
            raise Failure("requests %r" % paths)
    finally:
        s.close()
        server.stop()


def manual_check_up_to_date(binary, pki):
    server = LoopbackServer(pki, {VERSION: {"body": "2.0"}})
    s = session(binary, server, {"language": "en", "check_updates_on_start": False})
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()
        s.key("ctrl+u")
        latest_ms = spoken_at(s, "You are using the latest version 2.0. Press Enter.")
        s.focus_box("Update")
        s.key("Return")
        wait_until("Interactive mode after the box",
                   lambda: any("Interactive mode" in e["text"] and e["time_ms"] >= latest_ms for e in s.spoken()))
        if [r["path"] for r in server.requests() if r["path"] != TRACK] != [VERSION]:
            raise Failure("requests %r" % server.requests())
    finally:
        s.close()
        server.stop()


def yes_ends_in_the_failure_box(binary, pki):
    # A folder of its own: runs side by side on one build share the PKI.
    folder = tempfile.mkdtemp(prefix="tolvan-e2e-installer-")
    installer = os.path.join(folder, "signed-installer.exe")
    subprocess.run([sys.executable, SIGNER, "--pki", pki, "--out", installer], check=True)
    server = LoopbackServer(pki, {VERSION: {"body": "2.1"}, INSTALLER: {"body_file": installer}})
    s = session(binary, server, {"language": "en"})
    try:
        s.start()
        s.wait_spoken(OFFER)
        s.focus_box("Update")
        s.key("Return")
        s.wait_spoken("Installing, please wait.")
        failure = ("Update. Error downloading or launching the installer: "
                   "No trusted publisher of installers is set in this build. Press Enter.")
        s.wait_spoken(failure)
        # The offer's box, answered, stays on screen while the installer is
        # fetched: the GUI thread talks to the X server again only then.
        s.focus_box("Update", new=True)
        focus = len(s.focus_changes())
        s.key("Return")
        time.sleep(0.5)
        if s.proc.poll() is not None:
            raise Failure("the program ended: " + s.ended_how())
        if INSTALLER not in [r["path"] for r in server.requests()]:
            raise Failure("the installer was not downloaded: %r" % server.requests())
        s.wait_focus("input_field", since=focus)
        s.wait_prompt()
        s.type("PRINT 1\n")
        try:
            wait_until("the answer 1", lambda: s.screen().endswith("PRINT 1\n 1\nReady\n"))
        except Failure:
            raise Failure("no answer: screen %r, focus %r, requests %r"
                          % (s.screen(), s.focus_changes()[focus:], s.requests()[-12:]))
    finally:
        s.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    binary = sys.argv[1]
    pki = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "test-pki")
    for scenario in (offer_then_escape, manual_check_up_to_date, yes_ends_in_the_failure_box):
        scenario(binary, pki)
        print("passed:", scenario.__name__)
