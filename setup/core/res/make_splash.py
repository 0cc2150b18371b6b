#!/usr/bin/env python3
"""Draws Corvane's start-up picture, corvane_splash.bmp (24-bit BMP).

A dark blue panel with rounded corners (the corners are magenta, which the
splash window cuts out), the program's name in block letters at the top and
room for the white status text in the band from y 34 to 56.

Run it from this folder after changing the drawing, and commit the picture:
    python3 make_splash.py
"""
import struct

WIDTH, HEIGHT = 260, 72
MAGENTA = (255, 0, 255)
CORNER = 7

GLYPHS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


def background(x, y):
    # A vertical gradient from deep to darker blue, with a lighter rule
    # under the name and a thin frame.
    t = y / (HEIGHT - 1)
    colour = (int(20 + 10 * (1 - t)), int(40 + 30 * (1 - t)), int(90 + 60 * (1 - t)))
    if y in (30, 31) and 12 <= x < WIDTH - 12:
        colour = (90, 140, 210)
    if x in (0, WIDTH - 1) or y in (0, HEIGHT - 1):
        colour = (120, 160, 220)
    if y >= HEIGHT - 10 and 20 <= x < WIDTH - 20 and (x // 8) % 2 == 0 and y < HEIGHT - 6:
        colour = (60, 100, 170)
    return colour


def outside_corner(x, y):
    for cx, cy in ((CORNER, CORNER), (WIDTH - 1 - CORNER, CORNER),
                   (CORNER, HEIGHT - 1 - CORNER), (WIDTH - 1 - CORNER, HEIGHT - 1 - CORNER)):
        in_box = (x < CORNER and cx == CORNER or x > WIDTH - 1 - CORNER and cx != CORNER) and \
                 (y < CORNER and cy == CORNER or y > HEIGHT - 1 - CORNER and cy != CORNER)
        if in_box and (x - cx) ** 2 + (y - cy) ** 2 > CORNER ** 2:
            return True
    return False


def draw():
    pixels = [[background(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    scale, gap, top = 3, 3, 6
    word = "CORVANE"
    total = len(word) * (5 * scale + gap) - gap
    left = (WIDTH - total) // 2
    for i, letter in enumerate(word):
        for gy, row in enumerate(GLYPHS[letter]):
            for gx, cell in enumerate(row):
                if cell != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + i * (5 * scale + gap) + gx * scale + dx
                        pixels[top + gy * scale + dy][x] = (205, 228, 255)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if outside_corner(x, y):
                pixels[y][x] = MAGENTA
    return pixels


def write_bmp(path, pixels):
    row_bytes = (WIDTH * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_bytes - len(line))
        image += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + image)


if __name__ == "__main__":
    write_bmp("corvane_splash.bmp", draw())
