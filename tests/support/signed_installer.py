#!/usr/bin/env python3
"""Writes a minimal Windows program (PE32) for the installer tests, signed or not.

Usage: signed_installer.py --pki DIR --out FILE [--signer publisher|other-signer|none] [--size BYTES]

DIR is the test PKI of https_test_server.py (made here when missing). The
program is one section; --size pads the section so that the file is about
that large. --signer none leaves it unsigned; otherwise osslsigncode signs
it (SHA-256) with that signer of the PKI's code-signing CA.
"""
import argparse
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from https_test_server import ensure_pki  # noqa: E402

ALIGN = 0x200


def minimal_pe(path, size):
    raw = max(ALIGN, (size - ALIGN + ALIGN - 1) // ALIGN * ALIGN)
    image = 0x1000 + (raw + 0xFFF) // 0x1000 * 0x1000
    dos = bytearray(0x40)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, 0x40)
    coff = struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 0xE0, 0x0102)
    opt = bytearray(0xE0)
    struct.pack_into("<HBBIIIIII", opt, 0, 0x10B, 14, 0, raw, 0, 0, 0x1000, 0x1000, 0x2000)
    struct.pack_into("<III", opt, 28, 0x400000, 0x1000, ALIGN)
    struct.pack_into("<HHHHHH", opt, 40, 6, 0, 0, 0, 6, 0)
    struct.pack_into("<IIII", opt, 52, 0, image, ALIGN, 0)
    struct.pack_into("<HH", opt, 68, 2, 0x8140)
    struct.pack_into("<IIIIII", opt, 72, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    section = struct.pack("<8sIIIIIIHHI", b".text", raw, 0x1000, raw, ALIGN, 0, 0, 0, 0, 0x60000020)
    head = bytes(dos) + b"PE\0\0" + coff + bytes(opt) + section
    head += b"\0" * (ALIGN - len(head))
    body = b"\xC3" + bytes((i * 7) & 0xFF for i in range(min(raw, 4096) - 1))
    with open(path, "wb") as f:
        f.write(head)
        f.write(body)
        f.write(b"\0" * (raw - len(body)))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pki", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--signer", default="publisher", choices=["publisher", "other-signer", "none"])
    p.add_argument("--size", type=int, default=1024)
    a = p.parse_args()
    ensure_pki(a.pki)
    if a.signer == "none":
        minimal_pe(a.out, a.size)
        return
    unsigned = a.out + ".unsigned"
    minimal_pe(unsigned, a.size)
    if os.path.exists(a.out):
        os.remove(a.out)  # osslsigncode does not overwrite
    subprocess.run(["osslsigncode", "sign", "-certs", os.path.join(a.pki, a.signer + ".pem"),
                    "-key", os.path.join(a.pki, a.signer + ".key"), "-h", "sha256",
                    "-in", unsigned, "-out", a.out], check=True, stdout=subprocess.DEVNULL)
    os.remove(unsigned)


if __name__ == "__main__":
    main()
