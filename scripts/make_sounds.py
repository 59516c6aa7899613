#!/usr/bin/env python3
"""Writes the game's sound clips into content/Sound/ (16-bit mono, 22050 Hz; docs/ART.md lists
them with the rest of the generated content):
click    a 100 ms decaying 1 kHz click (buttons)
coin     two bright pings, B5 then E6 (collecting cash)
upgrade  a quick rising three-note arpeggio (a level bought)
unlock   a rising sweep into a held major chord (a floor built)
build    two soft knocks (a build timer started)
refuse   a soft low falling tone (a refused tap)
reward   a bright rising sparkle (a reward paid)
window_open / window_close   a soft pop up / down (a window opening, closing)
spin     a ratchet that ticks fast and slows over three seconds (the wheel turning)
spin_stop  a bell ding (the wheel stopping)
music    a calm 16-second loop: soft pad chords under a slow pentatonic melody
"""
import io
import math
import struct
import wave

import gen_output as out

RATE = 22050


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


def knock(start, freq=180.0, volume=0.6):
    n = int(0.08 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        # a damped low tone with a little noise for the wood
        noise = ((i * 1103515245 + 12345) % 65536) / 32768.0 - 1.0
        out.append((math.sin(2 * math.pi * freq * t) * 0.8 + noise * 0.2) * math.exp(-t * 60) * volume)
    return int(start * RATE), out


def ratchet(length):
    """Ticks that start 25 a second and slow like a wheel running down."""
    notes, t, gap = [], 0.0, 0.04
    while t < length - 0.05:
        notes.append(tone(2200.0, t, 0.02, 250, 0.35))
        t += gap
        gap *= 1.045
    return notes


def pad(freqs, start, length, volume):
    """A soft chord that swells in and out (sines with a slow attack), for the music loop."""
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.sin(math.pi * min(1.0, t / length)) ** 1.5
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(v * env * volume)
    return int(start * RATE), out


def music():
    # Four bars of two seconds each, played twice with a different melody; every voice ends
    # inside the loop so its end joins its start without a click.
    chords = [(130.8, 196.0, 329.6), (110.0, 164.8, 261.6), (87.3, 130.8, 220.0), (98.0, 146.8, 246.9)]
    melody = [[523.3, 587.3, 659.3, 784.0], [659.3, 587.3, 523.3, 440.0],
              [440.0, 523.3, 587.3, 523.3], [587.3, 523.3, 493.9, 392.0],
              [659.3, 784.0, 880.0, 784.0], [659.3, 587.3, 659.3, 523.3],
              [440.0, 392.0, 440.0, 523.3], [587.3, 493.9, 392.0, 392.0]]
    notes = []
    for bar in range(8):
        start = bar * 2.0
        notes.append(pad(chords[bar % 4], start, 2.0, 0.35))
        for k, f in enumerate(melody[bar]):
            notes.append(tone(f, start + k * 0.5, 0.48, 5, 0.18, "bell"))
    write("music", notes, 16.0)


def write(name, notes, length):
    frames = [0.0] * int(length * RATE)
    for start, samples in notes:
        for i, v in enumerate(samples):
            if start + i < len(frames):
                frames[start + i] += v
    peak = max(1e-9, max(abs(v) for v in frames))
    scale = min(1.0, 0.9 / peak)
    data = b"".join(struct.pack("<h", int(max(-1, min(1, v * scale)) * 32767)) for v in frames)
    save(name, data)


def click():
    # Kept sample-exact with the first click clip.
    frames = RATE // 10
    data = b"".join(
        struct.pack("<h", int(math.sin(2 * math.pi * 1000 * (i / RATE)) * math.exp(-(i / RATE) * 80) * 0.6 * 32767))
        for i in range(frames))
    save("click", data)


def save(name, data):
    """16-bit mono samples as content/Sound/<name>.wav."""
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    out.write_bytes(f"Sound/{name}.wav", buf.getvalue())


def main():
    click()
    write("coin", [tone(987.8, 0.0, 0.12, 30, shape="bell"), tone(1318.5, 0.07, 0.3, 12, shape="bell")], 0.4)
    write("upgrade", [tone(523.3, 0.0, 0.15, 14), tone(659.3, 0.07, 0.15, 14), tone(784.0, 0.14, 0.3, 8)], 0.45)
    write("unlock", [sweep(300, 900, 0.0, 0.25),
                     tone(523.3, 0.22, 0.6, 5, 0.35), tone(659.3, 0.22, 0.6, 5, 0.3),
                     tone(784.0, 0.22, 0.6, 5, 0.3), tone(1046.5, 0.3, 0.5, 6, 0.2, "bell")], 0.85)
    write("build", [knock(0.0), knock(0.14, 150.0)], 0.25)
    write("refuse", [sweep(330, 220, 0.0, 0.22, 0.3)], 0.25)
    write("reward", [tone(784.0, 0.0, 0.2, 10, 0.3, "bell"), tone(1046.5, 0.06, 0.2, 10, 0.3, "bell"),
                     tone(1318.5, 0.12, 0.25, 9, 0.3, "bell"), tone(1568.0, 0.18, 0.4, 7, 0.3, "bell")], 0.6)
    write("window_open", [sweep(400, 700, 0.0, 0.12, 0.25)], 0.14)
    write("window_close", [sweep(600, 380, 0.0, 0.12, 0.2)], 0.14)
    write("spin", ratchet(3.0), 3.0)
    write("spin_stop", [tone(1174.7, 0.0, 0.6, 6, 0.45, "bell"), tone(1760.0, 0.0, 0.5, 8, 0.2, "bell")], 0.6)
    music()
    print("wrote the sound clips")


if __name__ == "__main__":
    main()
