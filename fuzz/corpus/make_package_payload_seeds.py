#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_package_reader and fuzz_payload_reader next to this script.

Run once after a change to either format; the seeds are kept in the repository.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def package(template, rows, contents, count=None):
    """rows: (name, stored offset or None for the true offset + 1)."""
    head = b"FPAK" + bytes([2, 0, 0]) + b"\x04" + u32(0) + b"\x01" + u32(1) + b"\x00"
    head += bytes([len(rows) if count is None else count])
    table_end = len(template) + len(head) + 260 * len(rows)
    body, table, at = b"", b"", table_end
    for (name, stored), content in zip(rows, contents):
        table += name.ljust(256, b" ") + u32(at + 1 if stored is None else stored)
        body += content
        at += len(content)
    return template + head + table + body + u32(len(template) + 1)


def stored(content, level=9):
    return u32(len(content)) + zlib.compress(content, level)


def payload(image, self_name, entries):
    out = image + u32(len(self_name)) + self_name
    for name, data in entries:
        out += u32(len(data)) + u32(len(name)) + name + data
    return out + u32(len(image)) + b"INSREADY"


def write(folder, name, data):
    path = HERE / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


TEMPLATE = b"\x7fELF" + bytes(range(60))
MENU = b"\x02\x02\x00\x00\x00\x01\x00\x00\x00" + b"\x04\x05\x00\x00\x00Start"

write("fuzz_package_reader", "two_menus", package(
    TEMPLATE, [(b"Start.mnu", None), (b"Sub.MNU", None)], [MENU, MENU + b"\x00"]))
write("fuzz_package_reader", "no_menus", package(TEMPLATE, [], []))
write("fuzz_package_reader", "bare_template", TEMPLATE)
write("fuzz_package_reader", "bad_offsets", package(
    TEMPLATE, [(b"start.mnu", 0), (b"far.mnu", 0x7FFFFFFF)], [b"", b""]))
write("fuzz_package_reader", "count_beyond_rows",
      package(TEMPLATE, [(b"Start.mnu" + b" " * 20, None)], [MENU], count=200))

IMAGE = b"\x7fELF" + bytes(28)
SELF = b"Autorun Corvale Software Setup.exe"
write("fuzz_payload_reader", "two_files", payload(IMAGE, SELF, [
    (b"Autorun Corvale Help.html", stored(b"<html>help</html>" * 4)),
    (b"Men\xfc.txt", stored(b"x"))]))
write("fuzz_payload_reader", "empty_file", payload(IMAGE, SELF, [(b"Empty.txt", stored(b""))]))
write("fuzz_payload_reader", "installed_copy", IMAGE + b"INSTSTAT")
write("fuzz_payload_reader", "unsafe_name", payload(IMAGE, SELF, [(b"../x", stored(b"x"))]))
broken = bytearray(stored(bytes(range(256)) * 4))
broken[10] ^= 0xFF
write("fuzz_payload_reader", "damaged_stream", payload(IMAGE, SELF, [(b"broken.bin", bytes(broken))]))
write("fuzz_payload_reader", "length_too_large",
      payload(IMAGE, SELF, [(b"big.bin", u32(0xFFFFFFFF) + zlib.compress(b"a", 9))]))
