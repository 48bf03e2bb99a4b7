#!/usr/bin/env python3
"""Makes the demo's add-on archive, addons/Harbour.mcpack, that the demo service serves.

A small resource pack of our own: its manifest, a pack icon, a 16 x 16 stone texture with a
white mark in its corner, and one entity file with nested values to edit. Run from anywhere:
    python3 resources/demo/make_addon.py
"""

import json
import pathlib
import tempfile
import zipfile

from make_assets import write_png

DEMO = pathlib.Path(__file__).resolve().parent


def png(width, height, pixel):
    """The PNG bytes of make_assets' writer, which writes files."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "picture.png"
        write_png(path, width, height, pixel)
        return path.read_bytes()


def stone(x, y):
    if x < 2 and y < 2:
        return (255, 255, 255, 255)
    shade = 110 + ((x * 7 + y * 13) % 5) * 12
    return (shade, shade, shade + 8, 255)


def main():
    manifest = {
        "header": {
            "name": "Harbour Blocks",
            "description": "Stone for the harbour walls",
            "pack_id": "5a6c1e1e-3b1d-4c6e-9a2f-6d1b2c3d4e5f",
            "version": [1, 0, 0],
            "dependencies": [{"uuid": "7f3e2d1c-0b9a-4876-8543-210fedcba987", "version": [1, 0, 0]}],
            "modules": [{"type": "resources", "uuid": "1b2c3d4e-5f60-4718-8293-a4b5c6d7e8f9", "version": [1, 0, 0]}],
        },
    }
    boat = {"speed": 12, "name": "boat", "sails": {"count": 2, "colour": "white"}, "crew": ["ann", "bo"],
            "floats": True}
    archive = DEMO / "addons" / "Harbour.mcpack"
    archive.parent.mkdir(parents=True, exist_ok=True)
    entries = [
        ("pack_manifest.json", json.dumps(manifest, indent=2).encode()),
        ("pack_icon.png", png(8, 8, lambda x, y: (40, 90, 160, 255))),
        ("stone.png", png(16, 16, stone)),
        ("entities/boat.json", json.dumps(boat, indent=2).encode()),
    ]
    with zipfile.ZipFile(archive, "w") as pack:
        for name, data in entries:
            # A fixed date keeps the archive the same on every run.
            pack.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main()
