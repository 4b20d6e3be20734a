#!/usr/bin/env python3
"""Peak memory of `corvale info` on a menu of 13 frames of 8192 x 8192 (3.3 GB decoded, about
3.4 MB on disc), against the same process on a tiny menu (the process's base). The target:
peak <= 2 x file size + base. Run: bench/tool_info_memory.py [build/bin/corvale]"""
import os, resource, struct, subprocess, sys, tempfile, zlib

SIDE = 8192
FRAMES = 13


def deflated_zeros(count):
    z = zlib.compressobj(9)
    zeros = bytes(1 << 20)
    out = [z.compress(zeros) for _ in range(count >> 20)]
    out.append(z.compress(bytes(count & ((1 << 20) - 1))))
    out.append(z.flush())
    return b"".join(out)


def menu_bytes(frames, side):
    """A version-8 menu with no objects whose image records are frames of the background."""
    def field_int(v):
        return b"\x02" + struct.pack("<ii", 2, v)

    def field_long(v):
        return b"\x03" + struct.pack("<ii", 4, v)

    def field_str(s):
        return b"\x04" + struct.pack("<i", len(s)) + s

    body = b"MENU" + bytes([1, 8, 0, 0, 0]) + struct.pack("<h", frames)
    body += field_str(b"Large") + field_int(0) + b"".join(field_int(v) for v in (0, 0, 10, 10))
    body += field_str(b"") + b"\x06" + bytes(19)  # default text, empty default picture
    body += b"".join(field_int(v) for v in (1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0))
    body += field_str(b"NULL")
    for font in (b"Tahoma", b"Arial"):
        body += field_str(font) + field_long(9) + b"".join(field_int(0) for _ in range(3))
    body += b"".join(field_int(0) for _ in range(4)) + b"".join(field_str(b"") for _ in range(4))
    stream = deflated_zeros(side * side * 4)
    for frame in range(frames):
        body += bytes([5, 1, 0, 0]) + struct.pack("<iiii", frame, side, side, 4 + len(stream))
        body += struct.pack("<I", side * side * 4) + stream
    return body + b"\x00"


def peak_kb(tool, path):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    run = subprocess.run([tool, "info", path], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if run.returncode != 0:
        sys.exit(f"corvale info {path} failed: {run.stderr.decode()}")
    # ru_maxrss of the children is the largest so far: run the big one after the small one.
    return max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "build", "bin", "corvale")
    with tempfile.TemporaryDirectory() as folder:
        small = os.path.join(folder, "small.mnu")
        large = os.path.join(folder, "large.mnu")
        open(small, "wb").write(menu_bytes(1, 16))
        open(large, "wb").write(menu_bytes(FRAMES, SIDE))
        base = peak_kb(tool, small)
        peak = peak_kb(tool, large)
        size_kb = os.path.getsize(large) / 1024
        print(f"file {size_kb / 1024:.1f} MB, {FRAMES} frames of {SIDE}x{SIDE} "
              f"({FRAMES * SIDE * SIDE * 4 / 2**30:.2f} GiB decoded)")
        print(f"base {base / 1024:.1f} MB, peak {peak / 1024:.1f} MB, "
              f"above base {(peak - base) / 1024:.1f} MB = {(peak - base) / size_kb:.2f} x file size")
        target = base + 2 * size_kb
        print(f"target peak <= 2 x file + base = {target / 1024:.1f} MB: "
              f"{'met' if peak <= target else 'MISSED'}")
        return 0 if peak <= target else 1


if __name__ == "__main__":
    sys.exit(main())
