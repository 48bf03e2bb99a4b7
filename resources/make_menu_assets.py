#!/usr/bin/env python3
"""Draws the menus' own pictures into this folder with nothing but the standard library:
"xBttn@2x.png" (the app list's icon placeholder, a cross), "exit@2x.png" (the drawing panel's exit button), "menuRowBackground@2x.png" (a row
background for designed menus) and "fakeLoading.gif" (the fake loading screen's animation) and "menusTab.png" (the demo's menus tab
icon, three list lines).
Run from any folder: python3 make_menu_assets.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def png(width, height, pixel):
    """pixel(x, y) gives (r, g, b, a)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def cross(x, y, side=60, thickness=7):
    """A white X on transparent."""
    margin = side * 0.2
    inside = margin <= x < side - margin and margin <= y < side - margin
    near_diagonal = abs(x - y) < thickness or abs(x + y - (side - 1)) < thickness
    return (255, 255, 255, 255) if inside and near_diagonal else (0, 0, 0, 0)


def row_background(x, y, side=40):
    """A soft blue tile with a lighter corner band."""
    band = (x + y) < side * 0.6
    return (200, 220, 250, 255) if band else (150, 180, 235, 255)


def list_lines(x, y, side=30):
    """Three rounded bars, white on transparent."""
    on_bar = any(abs(y - top) < 2 for top in (8, 15, 22)) and 5 <= x < side - 5
    return (255, 255, 255, 255) if on_bar else (0, 0, 0, 0)


def gif_image_data(indices, min_code_size=2):
    """Stored-literal LZW: a clear code before every few literals keeps the code width fixed."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    codes = []
    for start in range(0, len(indices), 2):
        codes.append(clear)
        codes.extend(indices[start:start + 2])
    codes.append(end)
    bits, count, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return bytes([min_code_size]) + blocks + b"\0"


def loading_gif(side=64, frames=8):
    """A ring of dots, the bright one stepping round the ring frame by frame."""
    palette = [(255, 255, 255), (200, 200, 200), (40, 90, 200), (0, 0, 0)]
    header = b"GIF89a" + struct.pack("<HHBBB", side, side, 0xF1, 0, 0) + b"".join(bytes(c) for c in palette)
    loop = b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    body = b""
    centre, radius, dot = side / 2, side * 0.32, side * 0.09
    for frame in range(frames):
        indices = []
        for y in range(side):
            for x in range(side):
                colour = 0
                for step in range(frames):
                    angle = 2 * math.pi * step / frames
                    dx, dy = x - (centre + radius * math.cos(angle)), y - (centre + radius * math.sin(angle))
                    if dx * dx + dy * dy <= dot * dot:
                        colour = 2 if step == frame else 1
                indices.append(colour)
        control = b"\x21\xF9\x04" + struct.pack("<BHBB", 0, 8, 0, 0)
        descriptor = b"\x2C" + struct.pack("<HHHHB", 0, 0, side, side, 0)
        body += control + descriptor + gif_image_data(indices)
    return header + loop + body + b"\x3B"


write("xBttn@2x.png", png(60, 60, cross))
# The drawing panel's exit button; the panel paints its silhouette white.
write("exit@2x.png", png(40, 40, lambda x, y: cross(x, y, 40, 6)))
write("menuRowBackground@2x.png", png(40, 40, row_background))
write("fakeLoading.gif", loading_gif())
write("menusTab.png", png(30, 30, list_lines))
