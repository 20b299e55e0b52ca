#!/usr/bin/env python3
"""Draws the project trees' pictures: one 16 x 16 PNG per image of the item list, on the
teal (0, 128, 128) the trees treat as transparent.

    python3 tools/make-tree-icons.py            # writes into data/Images/tree/
"""
import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "tool_icons", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-tool-icons.py"))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)
art.SIZE = 16  # the drawing helpers read the size at drawing time

WHITE, GREY, SILVER, DARK = art.WHITE, art.GREY, art.SILVER, art.DARK
NAVY, BLUE, GREEN, YELLOW, OLIVE, RED = art.NAVY, art.BLUE, art.GREEN, art.YELLOW, art.OLIVE, art.RED
TEAL = art.TEAL


def folder(icon):
    icon.fill(1, 4, 6, 5, OLIVE)
    icon.fill(1, 5, 14, 13, YELLOW)
    icon.frame(1, 5, 14, 13, OLIVE)


def sheet(icon):
    icon.fill(3, 1, 12, 14, WHITE)
    icon.frame(3, 1, 12, 14, DARK)


def page(icon):
    sheet(icon)
    for y in (4, 6, 8, 10):
        icon.line(5, y, 10, y, NAVY)


def picture(icon):
    sheet(icon)
    icon.fill(5, 8, 10, 12, GREEN)
    icon.disc(7.5, 5.5, 1.6, RED)


def other(icon):
    sheet(icon)
    icon.fill(5, 4, 10, 11, SILVER)


def linked(draw):
    """The plain picture with a small blue chain link in the lower left."""
    def linked_icon(icon):
        draw(icon)
        icon.fill(0, 10, 6, 15, WHITE)
        icon.frame(0, 10, 4, 13, BLUE)
        icon.frame(3, 12, 6, 15, NAVY)
    return linked_icon


def project(icon):
    icon.fill(1, 2, 14, 13, SILVER)
    icon.frame(1, 2, 14, 13, DARK)
    icon.fill(2, 3, 13, 4, NAVY)
    page_rows = (7, 9, 11)
    for y in page_rows:
        icon.line(4, y, 11, y, DARK)


def phone(icon, screen):
    icon.fill(4, 0, 11, 15, DARK)
    icon.fill(5, 2, 10, 7, screen)
    for y in (9, 11, 13):
        for x in (5, 7, 9):
            icon.fill(x, y, x + 1, y, SILVER)


def all_devices(icon):
    icon.fill(1, 2, 7, 13, GREY)
    icon.fill(2, 3, 6, 6, WHITE)
    phone(icon, YELLOW)


def device(icon):
    phone(icon, GREEN)


def blank(icon):
    pass


PICTURES = {
    "0.png": folder, "1.png": blank, "2.png": page, "3.png": picture, "4.png": blank,
    "5.png": project, "6.png": all_devices, "7.png": device, "8.png": linked(page),
    "9.png": linked(picture), "10.png": linked(folder), "11.png": other, "12.png": linked(other),
}


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "Images", "tree")
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        icon = art.Icon()
        draw(icon)
        with open(os.path.join(out, name), "wb") as f:
            f.write(icon.png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
