#!/usr/bin/env python3
"""Draws the program's icon, resources/harrowmere.png: a lighthouse on a harbour wall at dusk.

Drawn here from a few shapes, 4 x 4 samples per pixel for smooth edges, so that the icon comes
from no other program. Run from anywhere: python3 tools/desktop/draw_icon.py
"""

import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / "resources" / "demo"))
from make_assets import write_png  # noqa: E402  (the demo's PNG writer, one for both)

OUTPUT = ROOT / "resources" / "harrowmere.png"
SIZE = 256
SAMPLES = 4

NIGHT = (20, 36, 74)
DUSK = (238, 140, 84)
SEA = (22, 86, 130)
WALL = (62, 58, 66)
TOWER = (244, 240, 232)
BAND = (200, 44, 48)
LIGHT = (255, 222, 120)


def rounded_square(x, y, radius=48):
    cx = min(max(x, radius), SIZE - radius)
    cy = min(max(y, radius), SIZE - radius)
    return math.hypot(x - cx, y - cy) <= radius


def tower(x, y):
    # A tapering tower between y 70 and 196, 30 wide at its foot and 20 at its top.
    if not 70 <= y <= 196:
        return False
    half = 10 + 5 * (y - 70) / 126
    return abs(x - 128) <= half


def colour_at(x, y):
    if not rounded_square(x, y):
        return None
    # The sky darkens upwards from the dusk over the sea.
    mix = min(1.0, max(0.0, (y - 40) / 130))
    colour = tuple(round(NIGHT[i] * (1 - mix) + DUSK[i] * mix) for i in range(3))
    # Two beams from the lamp, one each way.
    if abs((y - 62) - 0.35 * abs(x - 128)) < 10 and y < 110:
        colour = tuple(round(c * 0.4 + l * 0.6) for c, l in zip(colour, LIGHT))
    if y >= 196:
        wave = 6 * math.sin(x / 14)
        colour = SEA if y > 206 + wave else WALL
    if 112 <= x <= 144 and 190 <= y <= 200:
        colour = WALL
    if tower(x, y):
        colour = BAND if 110 <= y <= 124 or 150 <= y <= 164 else TOWER
    if 116 <= x <= 140 and 52 <= y < 70:
        colour = LIGHT if y > 56 else BAND
    if abs(x - 128) <= 14 - (y - 40) * 0.9 and 40 <= y < 52:
        colour = BAND
    return colour


def pixel(px, py):
    total = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is not None:
                covered += 1
                for i in range(3):
                    total[i] += colour[i]
    if covered == 0:
        return (0, 0, 0, 0)
    return tuple(round(t / covered) for t in total) + (round(255 * covered / SAMPLES ** 2),)


if __name__ == "__main__":
    write_png(OUTPUT, SIZE, SIZE, pixel)
    print(OUTPUT)
