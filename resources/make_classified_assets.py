#!/usr/bin/env python3
"""Draws the classified listings' own pictures into this folder: "settings128@2x.png" (the
filter page's button, a gear) and "No_image@2x.png" (a post without a picture, a framed
landscape crossed out); and the demo site's post pictures into demo/classifieds/images/
(a bicycle, a table, a lamp, a boat). Run from any folder: python3 make_classified_assets.py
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


def bicycle(frame):
    def inside(x, y):
        wheel = any(abs(math.hypot(x - cx, y - 0.62) - 0.16) <= 0.025 for cx in (0.28, 0.72))
        bar = abs(y - 0.46) <= 0.02 and 0.35 <= x <= 0.65 or abs((y - 0.62) - (x - 0.28) * -0.4) <= 0.02 and 0.28 <= x <= 0.5
        return (30, 30, 30, 255) if wheel or bar else frame
    return inside


def table(x, y):
    top = 0.38 <= y <= 0.45 and 0.15 <= x <= 0.85
    legs = 0.45 <= y <= 0.8 and (0.2 <= x <= 0.26 or 0.74 <= x <= 0.8)
    return (120, 72, 30, 255) if top or legs else (236, 226, 208, 255)


def lamp(x, y):
    shade = 0.2 <= y <= 0.45 and abs(x - 0.5) <= 0.1 + (y - 0.2) * 0.6
    stem = 0.45 <= y <= 0.8 and abs(x - 0.5) <= 0.02
    foot = 0.78 <= y <= 0.84 and abs(x - 0.5) <= 0.15
    return (240, 200, 60, 255) if shade else (60, 60, 60, 255) if stem or foot else (40, 52, 86, 255)


def boat(x, y):
    hull = 0.6 <= y <= 0.72 and 0.2 + (y - 0.6) <= x <= 0.8 - (y - 0.6)
    sail = 0.2 <= y <= 0.58 and 0.5 <= x <= 0.5 + (y - 0.2) * 0.7
    sea = y > 0.72
    return (150, 40, 40, 255) if hull else (250, 250, 250, 255) if sail else (40, 110, 170, 255) if sea else (170, 210, 240, 255)


if __name__ == "__main__":
    pictures = "demo/classifieds/images/"
    save_png(pictures + "bicycle_600x450.png", 96, bicycle((210, 60, 50, 255)))
    save_png(pictures + "roadbikes_600x450.png", 96, bicycle((70, 130, 200, 255)))
    save_png(pictures + "table_600x450.png", 96, table)
    save_png(pictures + "lamp_600x450.png", 96, lamp)
    save_png(pictures + "boat_600x450.png", 96, boat)
    save_png("settings128@2x.png", 88, gear)
    save_png("No_image@2x.png", 240, no_image)
