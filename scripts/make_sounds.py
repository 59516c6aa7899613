#!/usr/bin/env python3
"""Writes the game's sound clips into content/Sound/ (16-bit mono, 22050 Hz):
click    a 100 ms decaying 1 kHz click (buttons)
coin     two bright pings, B5 then E6 (collecting cash)
upgrade  a quick rising three-note arpeggio (a level bought)
unlock   a rising sweep into a held major chord (a floor built)
"""
import math
import pathlib
import struct
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "Sound"


def tone(freq, start, length, decay, volume=0.5, shape="sine"):
    """A note as (start frame, samples)."""
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        phase = 2 * math.pi * freq * t
        v = math.sin(phase)
        if shape == "bell":  # a little second harmonic for a metallic ring
            v = 0.8 * v + 0.2 * math.sin(2 * phase)
        attack = min(1.0, t / 0.004)
        out.append(v * attack * math.exp(-t * decay) * volume)
    return int(start * RATE), out


def sweep(f0, f1, start, length, volume=0.35):
    n = int(length * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (f0 + (f1 - f0) * t * t) / RATE
        out.append(math.sin(phase) * volume * min(1.0, i / 80) * (1 - t) ** 0.5)
    return int(start * RATE), out


def write(name, notes, length):
    frames = [0.0] * int(length * RATE)
    for start, samples in notes:
        for i, v in enumerate(samples):
            if start + i < len(frames):
                frames[start + i] += v
    peak = max(1e-9, max(abs(v) for v in frames))
    scale = min(1.0, 0.9 / peak)
    data = b"".join(struct.pack("<h", int(max(-1, min(1, v * scale)) * 32767)) for v in frames)
    path = OUT / f"{name}.wav"
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print(path)


def click():
    # Kept sample-exact with the first click clip.
    frames = RATE // 10
    data = b"".join(
        struct.pack("<h", int(math.sin(2 * math.pi * 1000 * (i / RATE)) * math.exp(-(i / RATE) * 80) * 0.6 * 32767))
        for i in range(frames))
    path = OUT / "click.wav"
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print(path)


OUT.mkdir(parents=True, exist_ok=True)
click()
write("coin", [tone(987.8, 0.0, 0.12, 30, shape="bell"), tone(1318.5, 0.07, 0.3, 12, shape="bell")], 0.4)
write("upgrade", [tone(523.3, 0.0, 0.15, 14), tone(659.3, 0.07, 0.15, 14), tone(784.0, 0.14, 0.3, 8)], 0.45)
write("unlock", [sweep(300, 900, 0.0, 0.25),
                 tone(523.3, 0.22, 0.6, 5, 0.35), tone(659.3, 0.22, 0.6, 5, 0.3),
                 tone(784.0, 0.22, 0.6, 5, 0.3), tone(1046.5, 0.3, 0.5, 6, 0.2, "bell")], 0.85)
