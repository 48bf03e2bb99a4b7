#!/usr/bin/env python3
"""Draws the add-on browser's row icons into this folder: "FolderIcon@2x.png" (folders and
pack archives, a manila folder) and "JsonIcon@2x.png" (JSON files, a page with braces).
Run from any folder: python3 make_addon_assets.py
"""
from make_place_assets import save_png

FOLDER = (232, 178, 72, 255)
FOLDER_EDGE = (196, 140, 44, 255)
PAGE = (250, 250, 250, 255)
PAGE_EDGE = (120, 130, 140, 255)
BRACE = (46, 120, 200, 255)


def folder(x, y):
    tab = 0.14 <= x <= 0.46 and 0.2 <= y <= 0.3
    body = 0.1 <= x <= 0.9 and 0.28 <= y <= 0.82
    if not (tab or body):
        return None
    edge = body and (x <= 0.13 or x >= 0.87 or y >= 0.79) or tab and y <= 0.23
    return FOLDER_EDGE if edge else FOLDER


def brace(x, y, left):
    """One curly brace in the page's middle band, opening to the right when left is true."""
    cx = 0.4 if left else 0.6
    arm = 0.06 if left else -0.06
    vertical = abs(x - cx) <= 0.025 and (0.4 <= y <= 0.5 or 0.56 <= y <= 0.66)
    ends = abs(x - (cx + arm / 2)) <= 0.045 and (0.37 <= y <= 0.4 or 0.66 <= y <= 0.69)
    point = abs(x - (cx - arm / 2)) <= 0.045 and 0.5 <= y <= 0.56
    return vertical or ends or point


def json_page(x, y):
    if not (0.2 <= x <= 0.8 and 0.12 <= y <= 0.88):
        return None
    if brace(x, y, True) or brace(x, y, False):
        return BRACE
    edge = x <= 0.23 or x >= 0.77 or y <= 0.15 or y >= 0.85
    return PAGE_EDGE if edge else PAGE


if __name__ == "__main__":
    save_png("FolderIcon@2x.png", 118, folder)
    save_png("JsonIcon@2x.png", 118, json_page)
