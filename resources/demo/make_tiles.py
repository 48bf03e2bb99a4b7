#!/usr/bin/env python3
"""Draws the demo's own map tiles: a made-up harbour town around the demo's harbour, in Web Mercator
tiles of 256 pixels ("tiles/{z}/{x}/{y}.png"), for the zooms a phone or a tablet at scale 2 asks for
while the demo's places map is looked at, pinched and double-tapped. Everything is computed here
from the world position of each pixel, so neighbouring tiles and zooms meet. Run from anywhere:
    python3 resources/demo/make_tiles.py
"""

import math
import pathlib
import shutil
import struct
import zlib

DEMO = pathlib.Path(__file__).resolve().parent
TILES = DEMO / "tiles"
HARBOUR = (50.3755, -4.1427)
ZOOMS = range(11, 15)
# Tiles either side of the harbour's tile: a tablet's screen and the ring around it.
ACROSS, DOWN = 4, 5

SEA, SHORE, LAND, PARK, ROAD, ROAD_EDGE, MAJOR = range(7)
PALETTE = [(170, 211, 223), (230, 222, 190), (242, 239, 233), (200, 225, 180), (255, 255, 255),
           (205, 200, 190), (248, 210, 130)]


def tile_of(latitude, longitude, zoom):
    n = 2 ** zoom
    x = (longitude + 180) / 360 * n
    lat = math.radians(latitude)
    y = (1 - math.log(math.tan(lat) + 1 / math.cos(lat)) / math.pi) / 2 * n
    return int(x), int(y)


def longitude_of(world_x):
    return world_x * 360 - 180


def latitude_of(world_y):
    return math.degrees(math.atan(math.sinh(math.pi * (1 - 2 * world_y))))


def coast(longitude):
    """The latitude of the shore: the sound lies south of it."""
    t = longitude + 4.14
    return 50.368 + 0.006 * math.sin(t * 60) + 0.003 * math.sin(t * 170 + 1)


def near_line(value, spacing, half_width):
    offset = value % spacing
    return min(offset, spacing - offset) < half_width


def tile_pixels(zoom, x, y):
    n = 2 ** zoom
    degrees_per_pixel = 360 / (n * 256)
    longitudes = [longitude_of((x + (i + 0.5) / 256) / n) for i in range(256)]
    shores = [coast(lon) for lon in longitudes]
    rows = []
    for j in range(256):
        lat = latitude_of((y + (j + 0.5) / 256) / n)
        row = bytearray(256)
        for i, lon in enumerate(longitudes):
            shore = shores[i]
            if lat < shore:
                kind = SEA
            elif lat < shore + 2.5 * degrees_per_pixel:
                kind = SHORE
            elif near_line(lon + 0.0131, 0.02, 2.5 * degrees_per_pixel) or near_line(lat, 0.013, 2.5 * degrees_per_pixel):
                kind = MAJOR
            elif zoom >= 13 and (near_line(lon, 0.004, 1.5 * degrees_per_pixel) or near_line(lat + 0.001, 0.0026, 1.5 * degrees_per_pixel)):
                kind = ROAD
            elif zoom >= 13 and (near_line(lon, 0.004, 2.2 * degrees_per_pixel) or near_line(lat + 0.001, 0.0026, 2.2 * degrees_per_pixel)):
                kind = ROAD_EDGE
            elif (math.floor(lon / 0.011) + math.floor(lat / 0.007)) % 5 == 0:
                kind = PARK
            else:
                kind = LAND
            row[i] = kind
        rows.append(bytes(row))
    return rows


def write_indexed_png(path, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 256, 256, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    data = b"".join(b"\x00" + row for row in rows)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
                     chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b""))


def main():
    shutil.rmtree(TILES, ignore_errors=True)
    count = 0
    for zoom in ZOOMS:
        centre_x, centre_y = tile_of(*HARBOUR, zoom)
        for x in range(centre_x - ACROSS, centre_x + ACROSS + 1):
            for y in range(centre_y - DOWN, centre_y + DOWN + 1):
                write_indexed_png(TILES / str(zoom) / str(x) / f"{y}.png", tile_pixels(zoom, x, y))
                count += 1
    print(f"{count} tiles in {TILES}")


if __name__ == "__main__":
    main()
