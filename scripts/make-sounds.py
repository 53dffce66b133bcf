#!/usr/bin/env python3
"""Writes the scenes' sounds into content/resources/Sounds/:

- Probe/click.wav: the on-board camera's switching click, 40 ms;
- Probe/laserHit.wav: the laser striking a rock, a 0.3 s falling buzz;
- Car/engine.wav: the car's engine, 1 s that loops; its first 17 ms are one
  firing, so that a source restarted every frame (as the car's driver does
  while the throttle is held) putters at the frame rate instead of clicking;
- Car/skid.wav: a tyre squealing on asphalt, 1 s that loops seamlessly.

All are 16-bit mono at 22,050 Hz. Run it again after changing a sound; the
output is the same every time.
"""
import math
import random
import struct
import wave
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "resources" / "Sounds"
RATE = 22050


def write(name, samples):
    (OUT / name).parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as sound:
        sound.setnchannels(1)
        sound.setsampwidth(2)
        sound.setframerate(RATE)
        sound.writeframes(b"".join(struct.pack("<h", round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def click():
    count = int(RATE * 0.04)
    # A bright tone that dies away fast, like a relay closing.
    return [0.8 * math.exp(-i / (RATE * 0.006)) * math.sin(2 * math.pi * 2400 * i / RATE) for i in range(count)]


def laser_hit():
    count = int(RATE * 0.3)
    samples, phase = [], 0.0
    for i in range(count):
        t = i / count
        frequency = 1800 * (1 - t) + 220 * t
        phase += 2 * math.pi * frequency / RATE
        # A square-ish wave for the buzz, fading out towards the end.
        samples.append(0.5 * (1 - t) * math.tanh(4 * math.sin(phase)))
    return samples


def engine():
    # Firings 60 times a second: each a pulse of 120 Hz under a raised-cosine
    # swell that spans the firing, over a steady rumble of the harmonics of
    # 60 Hz. Every part has whole cycles in each firing, so the sound has no
    # offset even when only its start is heard, and the second loops
    # without a seam.
    samples = []
    for i in range(RATE):
        t = i / RATE
        swell = (1 - math.cos(2 * math.pi * 60 * t)) / 2
        pulse = swell * math.sin(2 * math.pi * 120 * t)
        rumble = 0.5 * math.sin(2 * math.pi * 60 * t) + 0.3 * math.sin(2 * math.pi * 180 * t + 1) \
            + 0.15 * math.sin(2 * math.pi * 240 * t + 2)
        samples.append(0.5 * pulse + 0.3 * rumble)
    return samples


def skid():
    # Noise through a narrow resonance near 900 Hz (a squeal), with a little
    # wobble; the filter runs over the second twice so that the loop's end
    # leads into its start.
    rng = random.Random(7)
    count = RATE
    noise = [rng.uniform(-1, 1) for _ in range(count)]
    radius, frequency = 0.995, 900
    a1, a2 = -2 * radius * math.cos(2 * math.pi * frequency / RATE), radius * radius
    y1 = y2 = 0.0
    out = []
    for lap in range(2):
        out = []
        for i, x in enumerate(noise):
            y = x - a1 * y1 - a2 * y2
            y2, y1 = y1, y
            wobble = 1 + 0.2 * math.sin(2 * math.pi * 6 * i / RATE)
            out.append(y * wobble)
    peak = max(abs(s) for s in out)
    return [0.6 * s / peak for s in out]


if __name__ == "__main__":
    write("Probe/click.wav", click())
    write("Probe/laserHit.wav", laser_hit())
    write("Car/engine.wav", engine())
    write("Car/skid.wav", skid())
