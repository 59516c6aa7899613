#!/usr/bin/env python3
"""Writes content/Sound/click.wav: a 100 ms decaying 1 kHz click, 16-bit mono, 22050 Hz."""
import math
import pathlib
import struct
import wave

RATE = 22050
FRAMES = RATE // 10  # 100 ms

out = pathlib.Path(__file__).resolve().parent.parent / "content" / "Sound" / "click.wav"
samples = bytearray()
for i in range(FRAMES):
    t = i / RATE
    v = math.sin(2 * math.pi * 1000 * t) * math.exp(-t * 80) * 0.6
    samples += struct.pack("<h", int(v * 32767))
with wave.open(str(out), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(bytes(samples))
print(out)
