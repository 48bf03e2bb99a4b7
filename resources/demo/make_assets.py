#!/usr/bin/env python3
"""Makes every asset of the demo app: its pictures, its animated GIF, its theme tone and its videos.

Nothing is taken from elsewhere: each picture is computed pixel by pixel, the tone is a
synthesized chime, the videos' frames are computed here and encoded by ffmpeg. The tab icons go to the top of the bundle, where configured icon names
resolve; everything else stays in resources/demo/. Run from anywhere:
    python3 resources/demo/make_assets.py
"""

import math
import pathlib
import shutil
import struct
import subprocess
import wave
import zlib

DEMO = pathlib.Path(__file__).resolve().parent
BUNDLE = DEMO.parent


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), 8 bits each."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def lzw_codes(indices):
    """GIF image data without compression: a clear code often enough that codes stay 9 bits."""
    clear, end = 256, 257
    codes = []
    for start in range(0, len(indices), 254):
        codes.append(clear)
        codes.extend(indices[start:start + 254])
    codes.append(end)
    bits = 0
    count = 0
    data = bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xFF)
    blocks = bytearray([8])
    for start in range(0, len(data), 255):
        piece = data[start:start + 255]
        blocks.append(len(piece))
        blocks.extend(piece)
    blocks.append(0)
    return bytes(blocks)


def write_gif(path, width, height, palette, frames, delay_hundredths):
    """frames: lists of palette indices, row by row; loops forever."""
    table = bytearray()
    for colour in palette[:256] + [(0, 0, 0)] * (256 - len(palette)):
        table.extend(colour)
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        out += b"\x21\xF9\x04\x00" + struct.pack("<H", delay_hundredths) + b"\x00\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + lzw_codes(frame)
    out += b"\x3B"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(bytes(out))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def harbour(x, y, width=750, height=1334):
    """Dusk sky over a calm sea, with a low sun."""
    horizon = height * 0.55
    if y < horizon:
        colour = mix((28, 44, 92), (236, 150, 96), y / horizon)
        sun = math.hypot(x - width * 0.68, y - horizon + 80)
        if sun < 76:
            colour = mix(colour, (255, 226, 150), min(1.0, (76 - sun) / 12))
    else:
        depth = (y - horizon) / (height - horizon)
        colour = mix((40, 86, 120), (12, 34, 58), depth)
        if math.sin(y * 0.45 + math.sin(x * 0.025) * 2) > 0.93:
            colour = mix(colour, (236, 170, 120), 0.5 * (1 - depth))
    return colour + (255,)


def icon(shape, size=60):
    def pixel(x, y):
        u, v = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
        return (0, 0, 0, 255) if shape(u, v) else (0, 0, 0, 0)
    return pixel


def house(u, v):
    roof = v < -0.1 and abs(u) < (v + 0.9) * 0.9 and v > -0.9
    walls = -0.1 <= v <= 0.8 and abs(u) < 0.6 and not (abs(u) < 0.18 and v > 0.3)
    return roof or walls


def frame(u, v):
    inside = abs(u) < 0.8 and abs(v) < 0.65
    border = inside and (abs(u) > 0.66 or abs(v) > 0.51)
    mountain = inside and v > 0.5 - (0.6 - abs(u + 0.2)) and abs(u + 0.2) < 0.6 and v < 0.51
    return border or mountain


def star(u, v):
    angle = math.atan2(v, u)
    radius = math.hypot(u, v)
    return radius < 0.42 + 0.4 * abs(math.cos(2.5 * (angle + math.pi / 2)))


def harbour_marker(x, y, width=32, height=40):
    """The harbour office's map marker: a navy pin with a white ring, its tip at the bottom."""
    cx, cy, radius = width / 2, width / 2, width / 2 - 1
    distance = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    in_head = distance < radius
    in_tip = cy <= y < height - 1 and abs(x + 0.5 - cx) < radius * (height - 1 - y) / (height - 1 - cy)
    if not (in_head or in_tip):
        return (0, 0, 0, 0)
    if in_head and radius * 0.35 < distance < radius * 0.6:
        return (255, 255, 255, 255)
    return (30, 58, 95, 255)


def banner(x, y, width=640, height=100):
    colour = mix((250, 196, 60), (230, 110, 40), x / width)
    if math.hypot(x - 54, y - 50) < 32:
        colour = (255, 255, 255)
    return colour + (255,)


def poster(x, y, width=600, height=800):
    colour = mix((40, 20, 80), (200, 60, 120), y / height)
    if math.hypot(x - width / 2, y - height * 0.4) < 140:
        colour = mix(colour, (255, 230, 120), 0.8)
    return colour + (255,)


def waves_gif(path, width=120, height=80, frames=6):
    palette = [mix((18, 52, 96), (140, 210, 230), i / 15) for i in range(16)]
    images = []
    for step in range(frames):
        phase = step / frames * 2 * math.pi
        pixels = []
        for y in range(height):
            for x in range(width):
                crest = height * 0.5 + 8 * math.sin(x / width * 4 * math.pi + phase)
                level = 15 if y < crest - 2 else max(0, min(14, int((y - crest) / height * 28)))
                pixels.append(level)
        images.append(pixels)
    write_gif(path, width, height, palette, images, 12)


def chime(path, seconds=4.0, rate=16000):
    """A soft two-note chime that fades, so that it loops without a click."""
    samples = bytearray()
    count = int(seconds * rate)
    for index in range(count):
        t = index / rate
        envelope = math.sin(math.pi * index / count) ** 2
        value = 0.25 * envelope * (math.sin(2 * math.pi * 523.25 * t) + 0.5 * math.sin(2 * math.pi * 783.99 * t))
        samples.extend(struct.pack("<h", round(max(-1.0, min(1.0, value)) * 32767)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(samples))


def panorama(x, y, t, width=256, height=128):
    """The harbour all round, as an equirectangular picture: sky above the horizon, the sea below
    with waves that roll by, a lighthouse due ahead and the sun behind the viewer."""
    horizon = height / 2
    if y < horizon:
        colour = mix((28, 44, 92), (236, 150, 96), y / horizon)
        if math.hypot(x - width * 0.75, y - horizon + 18) < 10:
            colour = (255, 226, 150)
        if abs(x - width / 2) < 4 and y > horizon - 30:
            colour = (240, 240, 240) if (y // 6) % 2 else (200, 40, 40)
    else:
        depth = (y - horizon) / horizon
        colour = mix((40, 86, 120), (12, 34, 58), depth)
        if math.sin(y * 0.9 + math.sin(x * 0.1 + t * 6) * 2) > 0.9:
            colour = mix(colour, (236, 170, 120), 0.5 * (1 - depth))
    return colour


def write_movie(path, width, height, frames, pixel, rate=10, tone=None):
    """Frames computed here, encoded by ffmpeg (H.264 in MP4), with a sine of `tone` Hz as its sound
    (AAC) when given. Without ffmpeg the movie is kept."""
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        print(f"ffmpeg is missing: {path.name} is left as it is")
        return
    raw = bytearray()
    for step in range(frames):
        for y in range(height):
            for x in range(width):
                raw.extend(pixel(x, y, step / rate))
    path.parent.mkdir(exist_ok=True)
    sound = []
    if tone is not None:
        sound = ["-f", "lavfi", "-i", f"sine=frequency={tone}:sample_rate=22050:duration={frames / rate}",
                 "-c:a", "aac", "-b:a", "48k"]
    subprocess.run([ffmpeg, "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    f"{width}x{height}", "-r", str(rate), "-i", "-"] + sound +
                   ["-c:v", "libx264", "-pix_fmt", "yuv420p", "-fflags", "+bitexact", str(path)],
                   input=bytes(raw), check=True)


def write_thumbnail(path, width, height, pixel):
    """One frame as a JPEG, the form the video site's thumbnails take."""
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        return
    raw = bytearray()
    for y in range(height):
        for x in range(width):
            raw.extend(pixel(x, y, 0))
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run([ffmpeg, "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                    f"{width}x{height}", "-i", "-", "-frames:v", "1", str(path)], input=bytes(raw), check=True)


def camera_call(x, y, t, width=160, height=240):
    """The caller: a face on a teal wall that nods."""
    colour = mix((30, 120, 130), (10, 60, 70), y / height)
    nod = 6 * math.sin(t * 2 * math.pi)
    if math.hypot(x - width / 2, y - height * 0.4 - nod) < 40:
        colour = (240, 200, 160)
    if y > height * 0.7 and abs(x - width / 2) < 60:
        colour = (60, 60, 140)
    return colour


def main():
    # Pictures are drawn at twice their size in points, for the screen's scale of 2.
    write_png(DEMO / "images" / "harbour.png", 750, 1334, harbour)
    write_png(DEMO / "images" / "house-banner.png", 640, 100, banner)
    write_png(DEMO / "images" / "house-poster.png", 600, 800, poster)
    write_png(DEMO / "images" / "harbour-marker.png", 32, 40, harbour_marker)
    waves_gif(DEMO / "images" / "waves.gif")
    (DEMO / "sounds").mkdir(exist_ok=True)
    chime(DEMO / "sounds" / "chime.wav")
    write_png(BUNDLE / "demoTabHome.png", 60, 60, icon(house))
    write_png(BUNDLE / "demoTabGallery.png", 60, 60, icon(frame))
    write_png(BUNDLE / "demoTabExtras.png", 60, 60, icon(star))
    media_assets()


def media_assets():
    write_movie(DEMO / "videos" / "harbour-panorama.mp4", 256, 128, 20, panorama, tone=220)
    write_thumbnail(DEMO / "vi" / "harbour" / "0.jpg", 240, 180, lambda x, y, t: panorama(x * 256 // 240, y * 128 // 180, t))
    # The call video is a movie of the bundle, named by the configuration.
    write_movie(BUNDLE / "harbourCall.mp4", 160, 240, 20, camera_call, tone=330)


if __name__ == "__main__":
    main()
