#!/usr/bin/env python3
"""Draws the classified listings' own pictures into this folder: "settings128@2x.png" (the
filter page's button, a gear) and "No_image@2x.png" (a post without a picture, a framed
landscape crossed out). Run from any folder: python3 make_classified_assets.py
"""
import math

from make_place_assets import save_png


def gear(x, y):
    dx, dy = x - 0.5, y - 0.5
    radius = math.hypot(dx, dy)
    teeth = 0.36 + 0.08 * (1 if math.cos(8 * math.atan2(dy, dx)) > 0 else 0)
    return (70, 70, 70, 255) if 0.13 <= radius <= teeth else None


def no_image(x, y):
    frame = (0.08 <= x <= 0.92 and 0.18 <= y <= 0.82) and not (0.12 <= x <= 0.88 and 0.22 <= y <= 0.78)
    cross = abs(x - y) <= 0.025 or abs(x + y - 1) <= 0.025
    if (frame or cross) and 0.08 <= x <= 0.92 and 0.18 <= y <= 0.82:
        return (150, 150, 150, 255)
    if 0.12 <= x <= 0.88 and 0.22 <= y <= 0.78:
        hill = y >= 0.78 - 0.3 * max(0.0, 1 - abs(x - 0.4) / 0.3)
        sun = (x - 0.7) ** 2 + (y - 0.36) ** 2 <= 0.06 ** 2
        return (190, 190, 190, 255) if hill or sun else (235, 235, 235, 255)
    return None


if __name__ == "__main__":
    save_png("settings128@2x.png", 88, gear)
    save_png("No_image@2x.png", 240, no_image)
