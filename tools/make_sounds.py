#!/usr/bin/env python3
"""Makes the player's five built-in sounds (assets/sounds/*.wav): 22050 Hz, 16-bit mono.

Every sound is computed here from sine partials and seeded noise, so the files are the
project's own and come out byte for byte the same on every run.
Usage: tools/make_sounds.py [output folder]   (default: assets/sounds beside this script)
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.70  # about -3 dBFS: loud enough, never clipping after the device converts it


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def fade(samples, attack, release):
    """Raised-cosine fade in and out, so no sound starts or ends with a click."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(min(a, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return samples


def bell(samples, start, freq, decay, level=1.0):
    """Adds a struck bell: a few partials with their own exponential decays."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.35, 1.6), (3.01, 0.12, 2.4), (4.2, 0.05, 3.0))
    first = int(start * RATE)
    attack = int(0.004 * RATE)
    for i in range(first, len(samples)):
        t = (i - first) / RATE
        env = math.exp(-t / decay) * (min(1.0, (i - first) / attack) if attack else 1.0)
        value = 0.0
        for ratio, amp, speed in partials:
            value += amp * math.exp(-t * speed / decay) * math.sin(2 * math.pi * freq * ratio * t)
        samples[i] += level * env * value
    return samples


def normalise(samples, peak=PEAK):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def start_sound():
    s = silence(0.60)
    bell(s, 0.00, 659.25, 0.22)  # E5
    bell(s, 0.11, 987.77, 0.20, 0.8)  # B5
    return fade(normalise(s), 0.003, 0.06)


def exit_sound():
    s = silence(0.60)
    bell(s, 0.00, 987.77, 0.20, 0.8)  # B5
    bell(s, 0.13, 659.25, 0.24)  # E5, falling
    return fade(normalise(s), 0.003, 0.06)


def select_sound():
    s = silence(0.040)
    for i in range(len(s)):
        t = i / RATE
        s[i] = math.exp(-t / 0.007) * (math.sin(2 * math.pi * 1800 * t)
                                       + 0.3 * math.sin(2 * math.pi * 3600 * t))
    return fade(normalise(s, 0.35), 0.0015, 0.010)


def click_sound():
    rnd = random.Random(3)
    s = silence(0.060)
    low = 0.0
    for i in range(len(s)):
        t = i / RATE
        noise = rnd.uniform(-1.0, 1.0)
        low += 0.35 * (noise - low)  # a soft, dull noise burst
        s[i] = math.exp(-t / 0.006) * low + 0.8 * math.exp(-t / 0.015) * math.sin(
            2 * math.pi * 190 * t)
    return fade(normalise(s, 0.55), 0.001, 0.015)


def change_sound():
    rnd = random.Random(7)
    s = silence(0.35)
    n = len(s)
    low = band = 0.0
    for i in range(n):
        x = i / n
        cutoff = 300 + 2600 * math.sin(math.pi * x)  # the sweep up and back down
        k = 2 * math.sin(math.pi * cutoff / RATE)
        noise = rnd.uniform(-1.0, 1.0)
        # State-variable filter: band-pass noise sounds like air moving.
        high = noise - low - 0.6 * band
        band += k * high
        low += k * band
        s[i] = band * math.sin(math.pi * x) ** 2
    return fade(normalise(s, 0.45), 0.01, 0.03)


def write(path, samples):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                      for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("start", start_sound), ("select", select_sound), ("click", click_sound),
                       ("change", change_sound), ("exit", exit_sound)):
        write(os.path.join(folder, name + ".wav"), make())


if __name__ == "__main__":
    main()
