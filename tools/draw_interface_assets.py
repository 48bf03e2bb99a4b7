#!/usr/bin/env python3
"""Draws the interface images of the window, the navigation controller and the screens into resources/.

Each image is drawn at twice its point size ("@2x") from a few strokes and discs, with 4 x 4
samples per pixel for smooth edges. Run from anywhere: python3 tools/draw_interface_assets.py
"""

import math
import pathlib
import struct
import zlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"
SAMPLES = 4


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def ring(cx, cy, radius, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def stroke(points, width):
    pairs = list(zip(points, points[1:]))
    return lambda x, y: any(segment_distance(x, y, *a, *b) <= width / 2 for a, b in pairs)


def draw(size, color, shapes):
    """Rows of RGBA bytes: `color` where any shape covers the pixel, weighted by coverage."""
    rows = []
    for row in range(size):
        line = bytearray()
        for column in range(size):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = column + (sx + 0.5) / SAMPLES
                    y = row + (sy + 0.5) / SAMPLES
                    covered += any(shape(x, y) for shape in shapes)
            alpha = round(255 * covered / (SAMPLES * SAMPLES))
            line += bytes(color) + bytes([alpha]) if alpha else bytes(4)
        rows.append(bytes(line))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + line for line in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# name: (pixel size, colour, shapes). Tinted images are black silhouettes.
ASSETS = {
    # The floating back button: a ring round a left chevron, 38 points.
    "backButtonios": (76, BLACK, [ring(38, 38, 33, 5), stroke([(44, 20), (26, 38), (44, 56)], 7)]),
    # The no-connection banner's close button: a white cross in a white ring.
    "closeNotificationBanner": (64, WHITE, [ring(32, 32, 28, 5), stroke([(20, 20), (44, 44)], 6),
                                            stroke([(44, 20), (20, 44)], 6)]),
    # The recording indicator: a dot, tinted red by the window.
    "record": (60, BLACK, [disc(30, 30, 26)]),
    # The house interstitial's close button: a dark cross on the button's grey, 30 points.
    "delete": (60, BLACK, [stroke([(16, 16), (44, 44)], 6), stroke([(44, 16), (16, 44)], 6)]),
    # The gallery's save button: an arrow down onto a tray, tinted white by the button.
    "downloadButton": (60, BLACK, [stroke([(30, 10), (30, 38)], 6), stroke([(18, 27), (30, 39), (42, 27)], 6),
                                   stroke([(12, 40), (12, 50), (48, 50), (48, 40)], 5)]),
    # The 360-degree player's format button: an open ring with an arrow head.
    "revert": (60, BLACK, [lambda x, y: abs(math.hypot(x - 30, y - 30) - 18) <= 3 and not (x > 30 and y < 30),
                           stroke([(38, 6), (48, 12), (42, 22)], 5)]),
    # The recording browser's stop button while it records: a square.
    "Cancel": (60, BLACK, [lambda x, y: 14 <= x <= 46 and 14 <= y <= 46]),
}


def main():
    RESOURCES.mkdir(exist_ok=True)
    for name, (size, color, shapes) in ASSETS.items():
        write_png(RESOURCES / f"{name}@2x.png", size, draw(size, color, shapes))


if __name__ == "__main__":
    main()
