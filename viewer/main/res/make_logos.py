#!/usr/bin/env python3
"""Draws the viewer's pictures as 24-bit BMPs:
logo.bmp, the picture an idle video tile shows (dark grey with the name in
block letters), slogo.bmp, the small logo (the name alone, smaller), and
switch_on.bmp / switch_off.bmp, a tile's switching marks (a green and a
grey round arrow-like ring on black).

Run it from this folder after changing the drawing, and commit the pictures:
    python3 make_logos.py
"""
import struct

GLYPHS = {
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
}


def draw(width, height, scale, back, ink):
    pixels = [[back for _ in range(width)] for _ in range(height)]
    text = "LYSKOR"
    text_w = (len(text) * 6 - 1) * scale
    x0 = (width - text_w) // 2
    y0 = (height - 7 * scale) // 2
    for i, ch in enumerate(text):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(row):
                if cell != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[y0 + gy * scale + dy][x0 + (i * 6 + gx) * scale + dx] = ink
    return pixels


def write_bmp(name, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):  # bottom-up, BGR
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


write_bmp("logo.bmp", draw(176, 144, 3, (40, 40, 44), (150, 150, 160)))
write_bmp("slogo.bmp", draw(80, 24, 2, (20, 24, 40), (220, 220, 230)))


def ring(size, colour):
    pixels = [[(0, 0, 0) for _ in range(size)] for _ in range(size)]
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if size / 2 - 4 <= d <= size / 2 - 1 and not (x > c and abs(y - c) < 2):
                pixels[y][x] = colour
    return pixels


write_bmp("switch_on.bmp", ring(16, (0, 220, 0)))
write_bmp("switch_off.bmp", ring(16, (128, 128, 128)))
