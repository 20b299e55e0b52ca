#!/usr/bin/env python3
"""Writes data/skins/openwave.xml and data/skins/nokia.xml, the skins of the two phone-browser simulators.

The phone is our own drawing: a plain dark body with a screen bezel, two soft
keys, a navigation pad with its select key, a back key and a 3 x 4 keypad,
made of rectangles, circles and a small pixel font. No real phone's picture or
mark is used. The three whole-skin pictures (at rest, a key hovered, a key
pressed) are 8-bit BMPs and the scroll-bar bands are WBMPs, all in Base64.

The screen is 128 x 108: a title bar, a browser area of 122 x 80 with a
6-pixel scroll bar beside it, and two soft-key labels below. Text uses the
bundled 6 x 10 bitmap face with fixed character metrics, so the simulator's
pictures do not depend on a font renderer.

The second simulator's phone is the same drawing in a green-grey body. Its
screen has no soft-key boxes: a status bar at the bottom shows the soft-key
labels, and its fonts are read by name and size.

Run from the repository's top folder: python3 tools/make-simulator-skin.py
"""
import base64
import os
import struct

W, H = 180, 400
SCREEN_X, SCREEN_Y = 26, 56
SCREEN_W, SCREEN_H = 128, 108

# Palette: index -> (r, g, b).
PALETTE = [
    (255, 0, 255),    # 0 outside the body (never shown as a key)
    (46, 54, 64),     # 1 body
    (70, 80, 92),     # 2 body edge
    (24, 28, 34),     # 3 bezel
    (200, 204, 196),  # 4 key face
    (120, 126, 132),  # 5 key shadow
    (20, 20, 20),     # 6 key text
    (236, 240, 232),  # 7 key face hovered
    (150, 190, 230),  # 8 key face pressed
    (90, 98, 110),    # 9 speaker slot
    (210, 214, 206),  # 10 screen placeholder
    (212, 208, 200),  # 11 behind the phone: the colour of the bar it stands in
]
BACKGROUND, BODY, EDGE, BEZEL, FACE, SHADOW, TEXT, FACE_OVER, FACE_PRESSED, SLOT, SCREEN, PAGE = range(12)
# The second phone: the same drawing in a green-grey body.
SECOND_PALETTE = [(52, 70, 60) if i == BODY else (78, 98, 86) if i == EDGE else c for i, c in enumerate(PALETTE)]

# A 3 x 5 pixel font for the key labels.
GLYPHS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'],
    '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'],
    '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'],
    '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'],
    '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'],
    '9': ['###', '#.#', '###', '..#', '###'],
    '*': ['#.#', '.#.', '###', '.#.', '#.#'],
    '#': ['#.#', '###', '#.#', '###', '#.#'],
    'C': ['###', '#..', '#..', '#..', '###'],
    'O': ['###', '#.#', '#.#', '#.#', '###'],
    'K': ['#.#', '##.', '#..', '##.', '#.#'],
    '-': ['...', '...', '###', '...', '...'],
}


class Picture:
    def __init__(self):
        self.px = [[PAGE] * W for _ in range(H)]

    def rect(self, x1, y1, x2, y2, c):
        for y in range(max(0, y1), min(H, y2)):
            row = self.px[y]
            for x in range(max(0, x1), min(W, x2)):
                row[x] = c

    def round_rect(self, x1, y1, x2, y2, r, c):
        for y in range(y1, y2):
            for x in range(x1, x2):
                dx = max(x1 + r - x - 0.5, 0, x - (x2 - r) + 0.5)
                dy = max(y1 + r - y - 0.5, 0, y - (y2 - r) + 0.5)
                if dx * dx + dy * dy <= r * r:
                    self.px[y][x] = c

    def triangle(self, cx, cy, size, direction, c):
        for i in range(size):
            for j in range(-i, i + 1):
                x, y = {'up': (cx + j, cy - size // 2 + i), 'down': (cx + j, cy + size // 2 - i),
                        'left': (cx - size // 2 + i, cy + j), 'right': (cx + size // 2 - i, cy + j)}[direction]
                self.px[y][x] = c

    def text(self, cx, cy, label, c, scale=2):
        width = (4 * len(label) - 1) * scale
        x0, y0 = cx - width // 2, cy - 5 * scale // 2
        for n, ch in enumerate(label):
            for gy, line in enumerate(GLYPHS[ch]):
                for gx, bit in enumerate(line):
                    if bit == '#':
                        self.rect(x0 + (n * 4 + gx) * scale, y0 + gy * scale,
                                  x0 + (n * 4 + gx + 1) * scale, y0 + (gy + 1) * scale, c)

    def bmp(self, palette):
        row_bytes = (W + 3) & ~3
        pixels = bytearray()
        for y in range(H - 1, -1, -1):
            pixels += bytes(self.px[y]) + b'\0' * (row_bytes - W)
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
        table += b'\0' * (4 * 256 - len(table))
        offset = 14 + 40 + len(table)
        header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
        info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(pixels), 3780, 3780, 256, 0)
        return base64.b64encode(header + info + table + bytes(pixels)).decode()


# Keys: (x1, y1, x2, y2, key code, label, shape). Codes are those the simulator
# dispatches: 13 accept, 92 options, 37-40 arrows, 8 back, '0'-'9' access keys;
# '*' and '#' are drawn and do nothing.
def keys():
    out = [
        (20, 182, 66, 202, 13, 'OK', 'soft'),
        (114, 182, 160, 202, 92, '-', 'soft'),
        (76, 176, 104, 192, 38, 'up', 'pad'),
        (76, 236, 104, 252, 40, 'down', 'pad'),
        (56, 200, 72, 228, 37, 'left', 'pad'),
        (108, 200, 124, 228, 39, 'right', 'pad'),
        (78, 198, 102, 230, 13, 'O', 'select'),
        (130, 214, 160, 236, 8, 'C', 'soft'),
    ]
    labels = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '*', '0', '#']
    for i, label in enumerate(labels):
        col, row = i % 3, i // 3
        x1, y1 = 24 + col * 46, 262 + row * 30
        code = ord(label) if label.isdigit() else (42 if label == '*' else 35)
        out.append((x1, y1, x1 + 40, y1 + 24, code, label, 'key'))
    return out


def draw(face, palette=PALETTE):
    p = Picture()
    p.round_rect(4, 4, W - 4, H - 4, 30, EDGE)
    p.round_rect(7, 7, W - 7, H - 7, 27, BODY)
    p.round_rect(70, 22, 110, 28, 3, SLOT)
    p.round_rect(SCREEN_X - 8, SCREEN_Y - 10, SCREEN_X + SCREEN_W + 8, SCREEN_Y + SCREEN_H + 8, 6, BEZEL)
    p.rect(SCREEN_X, SCREEN_Y, SCREEN_X + SCREEN_W, SCREEN_Y + SCREEN_H, SCREEN)
    p.round_rect(52, 172, 128, 256, 30, SHADOW)
    for x1, y1, x2, y2, _code, label, shape in keys():
        if shape == 'pad':
            p.rect(x1, y1, x2, y2, SHADOW)
            p.round_rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 4, face)
            p.triangle((x1 + x2) // 2, (y1 + y2) // 2, 5, label, TEXT)
            continue
        radius = 11 if shape == 'select' else 6
        p.round_rect(x1, y1 + 2, x2, y2, radius, SHADOW)
        p.round_rect(x1, y1, x2, y2 - 2, radius, face)
        p.text((x1 + x2) // 2, (y1 + y2 - 2) // 2, label, TEXT)
    return p.bmp(palette)


def wbmp(width, rows):
    data = bytearray([0, 0, width, len(rows)])
    for row in rows:
        bits = 0
        for x, ch in enumerate(row):
            if ch != '#':
                bits |= 0x80 >> x
        data.append(bits)
    return base64.b64encode(bytes(data)).decode()


def band(thumb_from, thumb_to, height=80):
    return [('.####.' if thumb_from <= y <= thumb_to else '..#...') for y in range(height)]


FONT = '<font name="Fixed" height="10" size="10"/>'


def buttons():
    """The phone's keys as the skin's button list (both skins share the face)."""
    return '\n'.join(f'      <button x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{code}</button>'
                     for x1, y1, x2, y2, code, _label, _shape in keys())


def scroll_bar(top):
    """The scroll strip beside the browser area, `top` pixels below the screen's top."""
    return f'''    <scrollbararea>
      <x>6</x><y>80</y><xoffset>122</xoffset><yoffset>{top}</yoffset>
      <imagetop>{wbmp(6, band(1, 26))}</imagetop>
      <imagemiddle>{wbmp(6, band(27, 52))}</imagemiddle>
      <imagebottom>{wbmp(6, band(53, 78))}</imagebottom>
      <imagenoscroll>{wbmp(6, band(-1, -1))}</imagenoscroll>
    </scrollbararea>'''


def colour(tag, rgb):
    red, green, blue = rgb
    return f'<{tag} red="{red}" green="{green}" blue="{blue}"/>'


def bar_area(tag, height, top, fg, bg):
    """A bar across the whole screen (title or status) in the skin's font."""
    return f'''    <{tag}>
      <x>128</x><y>{height}</y><xoffset>0</xoffset><yoffset>{top}</yoffset>
      {colour('fgcolor', fg)}
      {colour('bgcolor', bg)}
      {FONT}
    </{tag}>'''


def skin_document(display, parser, name, palette=PALETTE):
    """One skin: the screen's size, then `display` and `parser` as given, then the drawn
    phone in `palette` with the shared keys."""
    return f'''<?xml version="1.0"?>
<!-- Written by tools/make-simulator-skin.py: edit the script, not this file. -->
<skin>
  <display>
    <x>{SCREEN_W}</x>
    <y>{SCREEN_H}</y>
{display}
  </display>
  <parser>
{parser}
  </parser>
  <userinterface>
    <displayoffsetx>{SCREEN_X}</displayoffsetx>
    <displayoffsety>{SCREEN_Y}</displayoffsety>
    <imagenormal>{draw(FACE, palette)}</imagenormal>
    <imageover>{draw(FACE_OVER, palette)}</imageover>
    <imagepressed>{draw(FACE_PRESSED, palette)}</imagepressed>
    <buttons>
{buttons()}
    </buttons>
  </userinterface>
  <name>{name}</name>
</skin>
'''


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
NAVY = (40, 60, 90)
PALE_GREEN = (236, 242, 226)
DARK_GREEN = (52, 70, 60)


def skin():
    display = f'''    <devicex>{SCREEN_W}</devicex>
    <devicey>{SCREEN_H}</devicey>
    {colour('fgcolor', BLACK)}
    {colour('bgcolor', WHITE)}
{bar_area('titlebararea', 12, 0, WHITE, NAVY)}
    <browserarea>
      <x>122</x><y>80</y><xoffset>0</xoffset><yoffset>12</yoffset>
      {colour('fgcolor', BLACK)}
      {colour('bgcolor', WHITE)}
    </browserarea>
{scroll_bar(12)}
    <softbuttons>
      {FONT}
      {colour('fgcolor', WHITE)}
      {colour('bgcolor', NAVY)}
      <drawstyle>1</drawstyle>
      <presentationstyle>1</presentationstyle>
      <softbutton1><x>64</x><y>16</y><xoffset>0</xoffset><yoffset>92</yoffset><align>0</align></softbutton1>
      <softbutton2><x>64</x><y>16</y><xoffset>64</xoffset><yoffset>92</yoffset><align>2</align></softbutton2>
    </softbuttons>'''
    parser = f'''    <xdevicebrowser>120</xdevicebrowser>
    <cxprefix>6</cxprefix>
    <cyprefix>10</cyprefix>
    <supportbold>1</supportbold>
    <supportunderline>1</supportunderline>
    <supportimages>1</supportimages>
    <supportaccesskeys>1</supportaccesskeys>
    <highlightmode>1</highlightmode>
    <softbuttonmode>0</softbuttonmode>
    {FONT}
    <characterset width="6" height="10"/>'''
    return skin_document(display, parser, 'Openwave Simulator')


def nokia_skin():
    display = f'''    {colour('fgcolor', BLACK)}
    {colour('bgcolor', PALE_GREEN)}
{bar_area('statusbararea', 14, 94, PALE_GREEN, DARK_GREEN)}
{bar_area('titlebararea', 12, 0, BLACK, PALE_GREEN)}
    <browserarea>
      <x>122</x><y>80</y><xoffset>0</xoffset><yoffset>13</yoffset>
    </browserarea>
{scroll_bar(13)}'''
    parser = f'''    <supportbold>1</supportbold>
    <supportunderline>1</supportunderline>
    <supportitalics>1</supportitalics>
    <supportimages>1</supportimages>
    <supportaccesskeys>1</supportaccesskeys>
    <anchordelimleft>[</anchordelimleft>
    <anchordelimright>]</anchordelimright>
    <highlightmode>1</highlightmode>
    {FONT}'''
    return skin_document(display, parser, 'Nokia Simulator', SECOND_PALETTE)


if __name__ == '__main__':
    for name, text in (('openwave.xml', skin()), ('nokia.xml', nokia_skin())):
        target = os.path.join('data', 'skins', name)
        with open(target, 'w', encoding='ascii') as f:
            f.write(text)
        print('wrote', target)
