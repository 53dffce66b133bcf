#!/usr/bin/env python3
"""Writes the probe scene's sounds into content/resources/Sounds/Probe/:

- click.wav: the on-board camera's switching click, 40 ms;
- laserHit.wav: the laser striking a rock, a 0.3 s falling buzz.

Both are 16-bit mono at 22,050 Hz, a few kilobytes each. Run it again after
changing a sound; the output is the same every time.
"""
import math
import struct
import wave
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "resources" / "Sounds" / "Probe"
RATE = 22050


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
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


if __name__ == "__main__":
    write("click.wav", click())
    write("laserHit.wav", laser_hit())
