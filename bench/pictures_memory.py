#!/usr/bin/env python3
"""Peak memory of the programs that show a menu's pictures, on a menu whose background has 3
frames of 8192 x 8192 (768 MiB decoded, near the most a menu may need; under 1 MB on disc) and one
such frame: `corvale render` and the editor opening the menu (offscreen). Only the first frame is
shown, so only it should be inflated: the peaks should stay near one or two decoded frames above
each program's base, not grow with the frames the menu holds.
Run: bench/pictures_memory.py [build/bin]"""
import os, resource, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tool_info_memory import menu_bytes  # noqa: E402

SIDE = 8192
FRAME_MB = SIDE * SIDE * 4 / 2**20


def render_peak_mb(bin_dir, menu, out):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    run = subprocess.run([os.path.join(bin_dir, "corvale"), "render", menu, "-o", out],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if run.returncode != 0:
        sys.exit(f"corvale render {menu} failed: {run.stderr.decode()}")
    return max(before, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss) / 1024


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def editor_peak_mb(bin_dir, menu, home):
    """The editor's high-water mark once its memory has settled after opening the menu."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_STATE_HOME=os.path.join(home, "state"),
               XDG_DATA_HOME=os.path.join(home, "data"))
    editor = subprocess.Popen([os.path.join(bin_dir, "corvale-editor"), menu], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        last, steady = -1, 0
        deadline = time.time() + 60
        while time.time() < deadline and steady < 6:
            time.sleep(0.5)
            rss = status_kb(editor.pid, "VmRSS")
            steady = steady + 1 if abs(rss - last) < 1024 and rss > 0 else 0
            last = rss
        return status_kb(editor.pid, "VmHWM") / 1024
    finally:
        editor.kill()
        editor.wait()


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "build", "bin")
    with tempfile.TemporaryDirectory() as folder:
        tiny = os.path.join(folder, "tiny.mnu")
        open(tiny, "wb").write(menu_bytes(1, 16))
        menus = {}
        for frames in (1, 3):
            menus[frames] = os.path.join(folder, f"frames{frames}.mnu")
            open(menus[frames], "wb").write(menu_bytes(frames, SIDE))
        out = os.path.join(folder, "out.png")
        print(f"one decoded frame: {FRAME_MB:.0f} MB")
        base = render_peak_mb(bin_dir, tiny, out)
        for frames, menu in menus.items():
            peak = render_peak_mb(bin_dir, menu, out)
            print(f"render, {frames} frame(s): peak {peak:.0f} MB, above base {peak - base:.0f} MB "
                  f"= {(peak - base) / FRAME_MB:.2f} frames")
        base = editor_peak_mb(bin_dir, tiny, os.path.join(folder, "home0"))
        for frames, menu in menus.items():
            peak = editor_peak_mb(bin_dir, menu, os.path.join(folder, f"home{frames}"))
            print(f"editor opening, {frames} frame(s): peak {peak:.0f} MB, above base "
                  f"{peak - base:.0f} MB = {(peak - base) / FRAME_MB:.2f} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
