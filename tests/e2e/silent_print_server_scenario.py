"""A print server that takes the connection and never answers (CUPS_SERVER
naming a loopback port held by this test): after LPRINT the window goes on
at once, the next typed line is taken and "Ready" follows; Ctrl+P opens the
settings dialog at once and its Printing page says that the printer list is
not available; Escape closes it and the window answers again; Alt+F4 ends
the program without waiting for the server. Without a window manager and
under openbox."""
import os
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from e2e_support import Failure, Session, after, heard_after, purge, step, wait_until  # noqa: E402
from settings_focus_scenario import under_openbox  # noqa: E402

GREETING = "Tolvan Basic Interpreter\nReady\n"
SETTINGS = {"language": "en", "user_id": "u-e2e", "last_run_version": "2.0", "voice_name": "record:en"}
# Generous bounds: the fault held the window for minutes.
LIMIT = 20.0


class SilentServer:
    """Accepts every connection, keeps it open and never says a word."""

    def __init__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.held = []
        self.accepted = 0
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)
            self.accepted += 1

    def close(self):
        self.sock.close()
        for conn in self.held:
            conn.close()


def window_answers_through_a_silent_print_server(binary, manager):
    server = SilentServer()
    env = {"CUPS_SERVER": "127.0.0.1:%d" % server.port, "PRINTER": "", "LPDEST": ""}
    s = Session(binary, settings=SETTINGS, extra_env=env)
    try:
        s.start()
        s.wait_screen(GREETING)
        s.wait_spoken("Tolvan Basic Interpreter")
        s.wait_prompt()

        # The job asks the server; the next line is typed straight after.
        s.type('LPRINT "A"')
        s.key("Return")
        began = time.monotonic()
        s.type("PRINT 6*7")
        s.key("Return")
        s.wait_screen(GREETING + 'LPRINT "A"\nReady\nPRINT 6*7\n 42\nReady\n', limit=LIMIT)
        print("%s: LPRINT: the next line's Ready after %.2f s" % (manager, time.monotonic() - began))
        wait_until("the job's question to the server", lambda: server.accepted > 0, limit=LIMIT)

        start = len(s.requests())
        began = time.monotonic()
        s.key("ctrl+p")
        s.focus_box("Settings")
        wait_until("the category list", lambda: purge("Categories: General") in heard_after(s, start),
                   limit=LIMIT)
        print("%s: Ctrl+P: the dialog heard after %.2f s" % (manager, time.monotonic() - began))
        # The line's "Ready" may still be on its way to the voice.
        heard = after(heard_after(s, start), "SPEAK_BLOCKING@56 Settings")
        if heard[:2] != ["SPEAK_BLOCKING@56 Settings", purge("Categories: General")]:
            raise Failure("the dialog opened with %r" % heard)
        for page in ("Voice", "Sounds", "Storage", "Printing"):
            step(s, ["Down"], purge(page))
        step(s, ["Return"], purge("Printer: The printer list is not available."))

        mark = len(s.requests())
        s.key("Escape")
        wait_until("the mode after the dialog", lambda: purge("Interactive mode") in heard_after(s, mark),
                   limit=LIMIT)
        time.sleep(0.3)
        s.type("PRINT 1")
        s.key("Return")
        s.wait_screen(GREETING + 'LPRINT "A"\nReady\nPRINT 6*7\n 42\nReady\nPRINT 1\n 1\nReady\n', limit=LIMIT)

        # The server has still not answered: the close does not wait for it.
        s.key("alt+F4")
        status = s.wait_exit(limit=LIMIT)
        if status != 0:
            raise Failure("exit status %d after Alt+F4 (%s)" % (status, s.ended_how()))
    finally:
        try:
            s.close()
        finally:
            server.close()


def main(binary):
    window_answers_through_a_silent_print_server(binary, "no window manager")
    print("passed: no window manager")
    with under_openbox():
        window_answers_through_a_silent_print_server(binary, "openbox")
        print("passed: openbox")


if __name__ == "__main__":
    main(sys.argv[1])
