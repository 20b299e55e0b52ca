#!/usr/bin/env python3
"""Draws the Tools Explorer's icons of the starter tools and the 8 Ball's toolbox picture.

Each icon is 24 x 24 pixels on the teal (0, 128, 128) that the Tools Explorer treats as
transparent, written as a PNG with nothing but the standard library:

    python3 tools/make-tool-icons.py            # writes into data/
"""
import math
import os
import struct
import sys
import zlib

SIZE = 24
TEAL = (0, 128, 128)  # the transparent colour
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
DARK = (64, 64, 64)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
RED = (192, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)

# A 3 x 5 pixel font for the few letters the icons carry.
FONT = {
    "O": ["111", "101", "101", "101", "111"],
    "K": ["101", "110", "100", "110", "101"],
    "8": ["111", "101", "111", "101", "111"],
    "a": ["000", "110", "011", "101", "111"],
    "b": ["100", "100", "111", "101", "111"],
}


class Icon:
    def __init__(self):
        self.pixels = [[TEAL] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle from (x0, y0) to (x1, y1), both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x0, y1, x1, y1, colour)
        self.line(x0, y0, x0, y1, colour)
        self.line(x1, y0, x1, y1, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.dot(x, y, colour)

    def ring(self, cx, cy, r, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - 0.75 <= d <= r + 0.25:
                    self.dot(x, y, colour)

    def text(self, x, y, letters, colour):
        for letter in letters:
            for row, bits in enumerate(FONT[letter]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.dot(x + col, y + row, colour)
            x += 4

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in self.pixels)
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def soft_key(icon):
    """A phone's soft key: a grey rounded button with a dark edge."""
    icon.fill(2, 6, 21, 17, SILVER)
    icon.frame(2, 6, 21, 17, DARK)
    for x, y in ((2, 6), (21, 6), (2, 17), (21, 17)):
        icon.dot(x, y, TEAL)
    icon.line(3, 16, 20, 16, GREY)


def link():
    icon = Icon()
    # Two chain links, the second through the first.
    icon.frame(2, 7, 12, 13, BLUE)
    icon.frame(3, 8, 11, 12, BLUE)
    icon.frame(10, 10, 20, 16, NAVY)
    icon.frame(11, 11, 19, 15, NAVY)
    icon.fill(10, 11, 11, 12, BLUE)
    icon.line(2, 20, 21, 20, BLUE)
    return icon


def back_key():
    icon = Icon()
    soft_key(icon)
    icon.line(7, 11, 16, 11, BLACK)
    icon.line(7, 12, 16, 12, BLACK)
    for i in range(4):
        icon.line(7 + i, 11 - i, 7 + i, 12 + i, BLACK)
    return icon


def accept_key():
    icon = Icon()
    soft_key(icon)
    icon.text(8, 9, "OK", GREEN)
    return icon


def options_key():
    icon = Icon()
    soft_key(icon)
    for y in (9, 11, 13):
        icon.line(7, y, 16, y, BLACK)
    return icon


def timer():
    icon = Icon()
    icon.disc(12, 12, 10, WHITE)
    icon.ring(12, 12, 10, BLACK)
    for hour in range(12):
        angle = hour * math.pi / 6
        icon.dot(round(12 + 7.5 * math.sin(angle) - 0.5), round(12 - 7.5 * math.cos(angle) - 0.5), DARK)
    icon.line(11, 11, 11, 5, BLACK)
    icon.line(11, 11, 16, 14, RED)
    icon.fill(7, 0, 15, 1, DARK)
    return icon


def text_input():
    icon = Icon()
    icon.fill(1, 7, 22, 16, WHITE)
    icon.frame(1, 7, 22, 16, DARK)
    icon.line(2, 8, 21, 8, GREY)
    icon.text(4, 10, "ab", BLACK)
    icon.line(13, 9, 13, 14, BLUE)
    return icon


def select_list():
    icon = Icon()
    icon.fill(1, 3, 22, 20, WHITE)
    icon.frame(1, 3, 22, 20, DARK)
    icon.fill(2, 4, 14, 8, NAVY)
    for y in (11, 15, 18):
        icon.line(4, y, 12, y, BLACK)
    icon.fill(15, 4, 21, 19, SILVER)
    icon.line(15, 4, 15, 19, DARK)
    for i in range(3):
        icon.line(16 + i, 10 + i, 20 - i, 10 + i, BLACK)
    return icon


def image():
    icon = Icon()
    icon.fill(1, 3, 22, 20, WHITE)
    icon.frame(1, 3, 22, 20, DARK)
    icon.disc(17, 8, 2.5, YELLOW)
    for x in range(2, 22):
        top = 19 - max(0, 8 - abs(x - 8))
        icon.line(x, top, x, 19, GREEN)
    for x in range(12, 22):
        top = 19 - max(0, 5 - abs(x - 16))
        icon.line(x, top, x, 19, OLIVE)
    return icon


def card():
    icon = Icon()
    icon.fill(4, 1, 19, 22, WHITE)
    icon.frame(4, 1, 19, 22, DARK)
    for i in range(5):
        icon.line(15 + i, 1, 19, 5 - i, TEAL)
    icon.line(15, 1, 15, 5, DARK)
    icon.line(15, 5, 19, 5, DARK)
    icon.line(15, 1, 19, 5, DARK)
    icon.fill(6, 3, 12, 4, NAVY)
    for y in (8, 11, 14, 17):
        icon.line(6, y, 17, y, GREY)
    return icon


def eight_ball():
    """The 8 Ball's toolbox picture, in the 16 standard colours only."""
    icon = Icon()
    icon.disc(12, 12, 11, BLACK)
    icon.disc(10, 10, 5, WHITE)
    icon.text(9, 8, "8", BLACK)
    icon.dot(17, 6, GREY)
    icon.dot(18, 7, GREY)
    return icon


def default_tool():
    """The picture of a tool whose own cannot be read: a grey block with a wrench."""
    icon = Icon()
    icon.fill(3, 3, 20, 20, SILVER)
    icon.frame(3, 3, 20, 20, DARK)
    icon.line(4, 4, 19, 4, WHITE)
    icon.line(4, 4, 4, 19, WHITE)
    for i in range(9):
        icon.dot(8 + i, 15 - i, NAVY)
        icon.dot(8 + i, 16 - i, NAVY)
    icon.ring(16, 8, 3, NAVY)
    icon.fill(17, 6, 18, 7, SILVER)
    icon.disc(7.5, 16.5, 2, NAVY)
    return icon


ICONS = {
    "Tools/icons/link.png": link,
    "Tools/icons/softkey-back.png": back_key,
    "Tools/icons/softkey-accept.png": accept_key,
    "Tools/icons/softkey-options.png": options_key,
    "Tools/icons/timer.png": timer,
    "Tools/icons/input.png": text_input,
    "Tools/icons/select.png": select_list,
    "Tools/icons/image.png": image,
    "Tools/icons/card.png": card,
    "Images/tool-default.png": default_tool,
    # The module's picture 102, looked for beside the module rather than inside it.
    "MunderTools.res/102.png": eight_ball,
}


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    for name, draw in ICONS.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
