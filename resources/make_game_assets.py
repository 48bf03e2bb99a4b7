#!/usr/bin/env python3
"""Draws the party games' own pictures into this folder, with the standard library only:
"truth@2x.png" and "dare@2x.png" (the swipe truth-or-dare buttons: a blue disc with a white T,
a red disc with a white D) and "gamesRowBackground@2x.png" (the demo's games menu row mark).
Run from any folder: python3 make_game_assets.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def save_png(name, size, colour_at):
    """colour_at(x, y) gives (r, g, b, a) for every pixel of a square picture."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(colour_at(x, y))
    parts = [(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)), (b"IDAT", zlib.compress(bytes(raw), 9)),
             (b"IEND", b"")]
    data = b"\x89PNG\r\n\x1a\n"
    for kind, body in parts:
        data += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def disc_with_letter(fill, letter_shape, side=160):
    """A filled disc with a white rim, the letter's strokes white on top."""
    centre = side / 2

    def colour_at(x, y):
        distance = math.hypot(x + 0.5 - centre, y + 0.5 - centre)
        if distance > centre - 1:
            return CLEAR
        if distance > centre - 9 or letter_shape((x + 0.5) / side, (y + 0.5) / side):
            return WHITE
        return fill

    return colour_at


def letter_t(u, v):
    bar = 0.3 <= u <= 0.7 and 0.28 <= v <= 0.38
    stem = 0.45 <= u <= 0.55 and 0.28 <= v <= 0.74
    return bar or stem


def letter_d(u, v):
    stem = 0.33 <= u <= 0.43 and 0.28 <= v <= 0.72
    ring = math.hypot(u - 0.43, v - 0.5)
    bow = u >= 0.43 and 0.12 <= ring <= 0.22
    edges = 0.38 <= u <= 0.43 and (0.28 <= v <= 0.38 or 0.62 <= v <= 0.72)
    return stem or bow or edges


def row_mark(x, y, side=40):
    """A warm tile with a darker die-pip pattern."""
    pips = [(10, 10), (20, 20), (30, 30)]
    if any(math.hypot(x - px, y - py) < 4 for px, py in pips):
        return (91, 35, 51, 255)
    return (240, 190, 120, 255)


save_png("truth@2x.png", 160, disc_with_letter((41, 134, 220, 255), letter_t))
save_png("dare@2x.png", 160, disc_with_letter((210, 40, 50, 255), letter_d))
save_png("gamesRowBackground@2x.png", 40, row_mark)
