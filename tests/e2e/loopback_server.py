"""The loopback HTTPS server (tests/support/https_test_server.py) for the
scenarios: started with routes, read through its request log, and a way to
start the program with the server's CA as the system bundle."""
import json
import os
import select
import subprocess
import sys
import tempfile
import shutil

from e2e_support import Failure, wait_until

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "https_test_server.py")
SYSTEM_BUNDLE = "/etc/ssl/certs/ca-certificates.crt"


class LoopbackServer:
    def __init__(self, pki_dir, routes):
        self.pki_dir = pki_dir
        self.dir = tempfile.mkdtemp(prefix="tolvan-https-")
        self.routes_file = os.path.join(self.dir, "routes.json")
        self.log_file = os.path.join(self.dir, "requests.jsonl")
        with open(self.routes_file, "w", encoding="utf-8") as f:
            json.dump(routes, f)
        self.proc = subprocess.Popen(
            [sys.executable, SERVER, "--pki", pki_dir, "--routes", self.routes_file, "--log", self.log_file],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        # The first start also makes the PKI; the wait is bounded.
        ready, _, _ = select.select([self.proc.stdout], [], [], 60.0)
        line = self.proc.stdout.readline().split() if ready else []
        if len(line) != 3 or line[0] != "PORTS":
            self.stop()
            raise Failure("the test server did not start")
        self.port = int(line[1])

    @property
    def host(self):
        return "127.0.0.1:%d" % self.port

    @property
    def ca_file(self):
        return os.path.join(self.pki_dir, "ca.pem")

    def requests(self):
        entries = []
        try:
            with open(self.log_file, encoding="utf-8") as f:
                for line in f:
                    try:
                        entries.append(json.loads(line))
                    except ValueError:
                        pass
        except FileNotFoundError:
            pass
        return entries

    def wait_for_requests(self, count, limit=15.0):
        return wait_until("%d request(s) at the server" % count,
                          lambda: (lambda r: r if len(r) >= count else None)(self.requests()), limit)

    def trusting_wrapper(self):
        """Starts the program in a private mount namespace where this
        server's CA is the system bundle: the shipped trust rule is what
        is tested, and the machine's bundle is untouched."""
        script = 'mount --bind "$0" %s && exec "$@"' % SYSTEM_BUNDLE
        flags = ["-m"] if os.getuid() == 0 else ["-r", "-m"]
        return ["unshare", *flags, "sh", "-c", script, self.ca_file]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
