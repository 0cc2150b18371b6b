#!/usr/bin/env python3
"""Draws the POS page's port tree images, pos_tree_images.bmp (24-bit BMP).

Four 16 x 16 images side by side: a group (yellow folder), a port (grey
plug), the camera group (blue folder) and a camera. White is the mask
colour: it stays transparent in the tree.

Run it from this folder after changing the drawing, and commit the picture:
    python3 make_tree_images.py
"""
import struct

WIDTH, HEIGHT = 64, 16
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def folder(x, y, colour):
    if 2 <= y <= 3 and 1 <= x <= 6:
        return colour
    if 4 <= y <= 13 and 1 <= x <= 14:
        return BLACK if y in (4, 13) or x in (1, 14) else colour
    return WHITE


def port(x, y):
    if 3 <= y <= 12 and 3 <= x <= 12:
        if y in (3, 12) or x in (3, 12):
            return BLACK
        if y in (6, 9) and x in (5, 7, 9):
            return BLACK
        return (160, 160, 160)
    return WHITE


def camera(x, y):
    if 5 <= y <= 11 and 1 <= x <= 10:
        return BLACK if y in (5, 11) or x in (1, 10) else (64, 64, 64)
    if 6 <= y <= 10 and 11 <= x <= 14 and abs(y - 8) <= (x - 10):
        return BLACK
    return WHITE


def pixel(x, y):
    image, cx = divmod(x, 16)
    if image == 0:
        return folder(cx, y, (0, 200, 255))   # BGR: yellow
    if image == 1:
        return port(cx, y)
    if image == 2:
        return folder(cx, y, (220, 120, 40))  # BGR: blue
    return camera(cx, y)


def main():
    row = WIDTH * 3
    pad = (4 - row % 4) % 4
    data = b""
    for y in range(HEIGHT - 1, -1, -1):
        data += b"".join(bytes(pixel(x, y)) for x in range(WIDTH)) + b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open("pos_tree_images.bmp", "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
