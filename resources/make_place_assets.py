#!/usr/bin/env python3
"""Draws the place screens' own pictures into this folder with nothing but the standard
library: "locationIcon@2x.png" (the near-me loading icon, a pin), "mapIcon@2x.png" (the
map-type button, folded map sheets), "1-27@2x.png" (the scanner's map toggle, a pin),
"badge@2x.png" (the scanner's list toggle, a shield), "blueCircle@2x.png" and
"playTri-1@2x.png" (the scanner's play button: its disc and its triangle).
Run from any folder: python3 make_place_assets.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def save_png(name, side, inside):
    """inside(x, y) in 0..1 gives (r, g, b, a) or None for transparent."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = []
    for y in range(side):
        row = bytearray(b"\0")
        for x in range(side):
            colour = inside((x + 0.5) / side, (y + 0.5) / side)
            row += bytes(colour if colour else (0, 0, 0, 0))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data + chunk(b"IEND", b""))


def pin(colour):
    def inside(x, y):
        dx, dy = x - 0.5, y - 0.38
        head = dx * dx + dy * dy <= 0.28 * 0.28
        hole = dx * dx + dy * dy <= 0.1 * 0.1
        tail = 0.38 <= y <= 0.95 and abs(dx) <= 0.28 * (0.95 - y) / 0.57
        return colour if (head or tail) and not hole else None
    return inside


def folded_map(x, y):
    if not (0.1 <= x <= 0.9 and 0.18 <= y <= 0.82):
        return None
    fold = int((x - 0.1) / (0.8 / 3))
    shade = 90 if fold % 2 else 140
    return (shade, shade, shade, 255)


def shield(x, y):
    dx = abs(x - 0.5)
    top = 0.12 <= y <= 0.55 and dx <= 0.36
    bottom = 0.55 < y <= 0.92 and dx <= 0.36 * (0.92 - y) / 0.37
    star = (x - 0.5) ** 2 + (y - 0.45) ** 2 <= 0.1 ** 2
    if star:
        return (255, 214, 64, 255)
    return (2, 144, 255, 255) if top or bottom else None


def disc(x, y):
    return (24, 110, 220, 255) if (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.25 else None


def triangle(x, y):
    return (255, 255, 255, 255) if 0.15 <= x <= 0.9 and abs(y - 0.5) <= (0.9 - x) * 0.5 / 0.75 else None


if __name__ == "__main__":
    save_png("locationIcon@2x.png", 120, pin((220, 60, 50, 255)))
    save_png("mapIcon@2x.png", 60, folded_map)
    save_png("1-27@2x.png", 44, pin((40, 40, 40, 255)))
    save_png("badge@2x.png", 44, shield)
    save_png("blueCircle@2x.png", 160, disc)
    save_png("playTri-1@2x.png", 80, triangle)
