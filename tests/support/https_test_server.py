#!/usr/bin/env python3
"""A loopback HTTPS server for the online tests.

Usage: https_test_server.py --pki DIR --routes FILE --log FILE [--cert good|untrusted|wrong_name]

DIR receives a test PKI made with the openssl command when it holds none
yet: ca.pem (the CA the client is told to trust), server.pem/.key (for
localhost and 127.0.0.1, signed by that CA), untrusted.pem/.key (the same
names, signed by a CA the client never sees) and wrong_name.pem/.key (the
trusted CA, for "other.test" only). --cert picks what the server presents.
For signed installers (tests/support/signed_installer.py) it also holds a
code-signing CA (codesign-ca.pem) with two signers, publisher.pem/.key and
other-signer.pem/.key, and publisher.sha256: the publisher certificate's
SHA-256, the pin the verifier is given.

The server listens on 127.0.0.1 on two ephemeral ports, HTTPS and plain
HTTP, and prints one line "PORTS <https> <http>" when it is ready.

FILE (JSON) maps a path (query included, "*" for any other) to a route;
unknown paths answer 404. Every field is optional:
  status       the status (200; 302 when "redirect" is given)
  body         the body text (UTF-8)
  body_size    a body of this many "x" bytes instead
  body_latin1  a body of raw bytes instead, one per character (U+0000..U+00FF)
  body_file    a body read from this file instead (read per request)
  headers      extra response headers {name: value}
  redirect     the Location; "{https}" and "{http}" become this server's
               bases, e.g. "{http}/plain"
  delay        seconds to wait before answering (a large one: a server
               that accepts and never answers)
  stall_after  send this many body bytes, then go silent (the connection stays open)
  close_after  send this many body bytes of the announced length, then close
  chunk_size, chunk_delay  send the body in pieces with a pause between
               (a slow steady body)
The routes file is re-read on every request, so a test may rewrite it.

Every request is appended to the log as one JSON line, before it is
answered: {"method", "path", "headers": [[name, value], ...], "body"},
the body decoded as Latin-1 so that each byte is one character.
"""
import argparse
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_ca(d, name):
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", os.path.join(d, name + "-ca.key"), "-out", os.path.join(d, name + "-ca.pem"),
            "-days", "3650", "-subj", "/CN=Tolvan test " + name + " CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")


def make_leaf(d, ca, out, alt_names):
    key, csr, pem = (os.path.join(d, out + ext) for ext in (".key", ".csr", ".pem"))
    ext = os.path.join(d, out + ".ext")
    with open(ext, "w") as f:
        f.write("subjectAltName=" + alt_names + "\nbasicConstraints=CA:FALSE\n"
                "extendedKeyUsage=serverAuth\n")
    openssl("req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", key, "-out", csr, "-subj", "/CN=" + out)
    openssl("x509", "-req", "-in", csr, "-CA", os.path.join(d, ca + "-ca.pem"),
            "-CAkey", os.path.join(d, ca + "-ca.key"), "-CAcreateserial", "-out", pem,
            "-days", "3650", "-extfile", ext)


def make_code_signer(d, out):
    key, csr, pem = (os.path.join(d, out + ext) for ext in (".key", ".csr", ".pem"))
    ext = os.path.join(d, out + ".ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    openssl("req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=Tolvan test " + out)
    openssl("x509", "-req", "-in", csr, "-CA", os.path.join(d, "codesign-ca.pem"),
            "-CAkey", os.path.join(d, "codesign-ca.key"), "-CAcreateserial", "-out", pem,
            "-days", "3650", "-extfile", ext)


def make_code_signing(d):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", os.path.join(d, "codesign-ca.key"),
            "-out", os.path.join(d, "codesign-ca.pem"), "-days", "3650", "-subj", "/CN=Tolvan test code-signing CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    make_code_signer(d, "publisher")
    make_code_signer(d, "other-signer")
    der = subprocess.run(["openssl", "x509", "-in", os.path.join(d, "publisher.pem"), "-outform", "DER"],
                         check=True, capture_output=True).stdout
    import hashlib
    with open(os.path.join(d, "publisher.sha256"), "w") as f:
        f.write(hashlib.sha256(der).hexdigest())


# Bumped when the PKI gains files: an older one is made anew.
PKI_MARK = "done-2"


def ensure_pki(d):
    """Makes the PKI in DIR once; servers started side by side share it."""
    if os.path.exists(os.path.join(d, PKI_MARK)):
        return
    os.makedirs(os.path.dirname(os.path.abspath(d)), exist_ok=True)
    work = tempfile.mkdtemp(prefix=".pki-", dir=os.path.dirname(os.path.abspath(d)))
    make_ca(work, "trusted")
    make_ca(work, "other")
    make_leaf(work, "trusted", "server", "DNS:localhost,IP:127.0.0.1")
    make_leaf(work, "other", "untrusted", "DNS:localhost,IP:127.0.0.1")
    make_leaf(work, "trusted", "wrong_name", "DNS:other.test")
    make_code_signing(work)
    shutil.copy(os.path.join(work, "trusted-ca.pem"), os.path.join(work, "ca.pem"))
    open(os.path.join(work, PKI_MARK), "w").close()
    if os.path.isdir(d) and not os.path.exists(os.path.join(d, PKI_MARK)):
        old = work + ".old"
        try:
            os.rename(d, old)  # an older PKI: set aside, then gone
            shutil.rmtree(old, ignore_errors=True)
        except OSError:
            pass
    try:
        os.rename(work, d)
    except OSError:
        shutil.rmtree(work, ignore_errors=True)  # another server made it first
        if not os.path.exists(os.path.join(d, PKI_MARK)):
            raise


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def _log(self, body):
        entry = {"method": self.command, "path": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()],
                 "body": body.decode("latin-1")}
        with self.server.log_lock:
            with open(self.server.log_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")

    def _route(self):
        try:
            with open(self.server.routes_path, encoding="utf-8") as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}
        return routes.get(self.path, routes.get("*"))

    def _handle(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        self._log(body)
        route = self._route()
        if route is None:
            route = {"status": 404, "body": "not found"}
        if route.get("delay"):
            time.sleep(float(route["delay"]))
        payload = route.get("body", "").encode("utf-8")
        if "body_size" in route:
            payload = b"x" * int(route["body_size"])
        if "body_latin1" in route:
            payload = route["body_latin1"].encode("latin-1")
        if "body_file" in route:
            with open(route["body_file"], "rb") as f:
                payload = f.read()
        status = int(route.get("status", 302 if "redirect" in route else 200))
        self.send_response(status)
        if "redirect" in route:
            loc = route["redirect"].replace("{https}", self.server.bases["https"]).replace(
                "{http}", self.server.bases["http"])
            self.send_header("Location", loc)
        for k, v in route.get("headers", {}).items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        if "stall_after" in route:
            self.wfile.write(payload[: int(route["stall_after"])])
            self.wfile.flush()
            time.sleep(3600)
            return
        if "close_after" in route:
            self.wfile.write(payload[: int(route["close_after"])])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        size = int(route.get("chunk_size", 0))
        if size:
            for i in range(0, len(payload), size):
                self.wfile.write(payload[i:i + size])
                self.wfile.flush()
                time.sleep(float(route.get("chunk_delay", 0)))
        else:
            self.wfile.write(payload)

    def do_GET(self):
        self._handle()

    def do_POST(self):
        self._handle()

    def do_HEAD(self):
        self._handle()


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that gives up (a failed handshake, a time-out) is expected


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pki", required=True)
    p.add_argument("--routes", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--cert", default="good", choices=["good", "untrusted", "wrong_name"])
    a = p.parse_args()
    ensure_pki(a.pki)
    leaf = {"good": "server", "untrusted": "untrusted", "wrong_name": "wrong_name"}[a.cert]
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(a.pki, leaf + ".pem"), os.path.join(a.pki, leaf + ".key"))
    servers = {}
    for kind in ("https", "http"):
        s = Server(("127.0.0.1", 0), Handler)
        if kind == "https":
            s.socket = ctx.wrap_socket(s.socket, server_side=True, do_handshake_on_connect=False)
        s.log_path, s.routes_path, s.log_lock = a.log, a.routes, threading.Lock()
        servers[kind] = s
    bases = {k: "%s://127.0.0.1:%d" % (k, s.server_address[1]) for k, s in servers.items()}
    shared_lock = threading.Lock()
    for s in servers.values():
        s.bases, s.log_lock = bases, shared_lock
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print("PORTS %d %d" % (servers["https"].server_address[1], servers["http"].server_address[1]), flush=True)
    try:
        sys.stdin.read()  # ends when the test closes our stdin or dies
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
