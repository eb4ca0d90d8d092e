#!/usr/bin/env python3
"""Synthesise the program's three sounds as 16-bit mono WAV files.

通知.wav     a soft two-note chime (a notice that something is about to happen)
打开文件.wav  a rising three-note arpeggio (a text has been opened)
打错字.wav    a short low buzz (a wrong character)
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(freq, seconds, volume=0.4, decay=6.0, harmonics=(1.0,), square=False):
    out = []
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / (0.005 * RATE))  # 5 ms attack, exponential fade
        v = 0.0
        for k, amp in enumerate(harmonics, start=1):
            s = math.sin(2 * math.pi * freq * k * t)
            v += amp * (math.copysign(1.0, s) if square else s)
        out.append(volume * env * v / sum(harmonics))
    return out


def mix_after(base, extra, offset_s):
    off = int(RATE * offset_s)
    total = max(len(base), off + len(extra))
    res = base + [0.0] * (total - len(base))
    for i, v in enumerate(extra):
        res[off + i] += v
    return res


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples)
        w.writeframes(frames)


def main() -> int:
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    chime = mix_after(tone(880.0, 0.6, 0.35, 5.0, (1.0, 0.3)), tone(1318.5, 0.7, 0.3, 5.0, (1.0, 0.3)), 0.12)
    opened = tone(523.25, 0.25, 0.35, 8.0, (1.0, 0.4))
    opened = mix_after(opened, tone(659.25, 0.25, 0.35, 8.0, (1.0, 0.4)), 0.09)
    opened = mix_after(opened, tone(783.99, 0.45, 0.35, 6.0, (1.0, 0.4)), 0.18)
    buzz = tone(150.0, 0.22, 0.25, 4.0, (1.0, 0.5, 0.3), square=True)
    write(os.path.join(out, "通知.wav"), chime)
    write(os.path.join(out, "打开文件.wav"), opened)
    write(os.path.join(out, "打错字.wav"), buzz)
    return 0


if __name__ == "__main__":
    sys.exit(main())
