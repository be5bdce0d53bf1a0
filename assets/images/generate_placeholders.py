#!/usr/bin/env python3
"""Draws the client's own artwork: chrome, tiled backgrounds, button faces, badges and skins.

The names and sizes come from the two catalogue tables in src/assets (EmbedCatalogue.def for
the image registry, AssetCatalogue.def for the other holders). The names that IconArtwork.def
lists (icons, emoticons, the no-video pictures) are rendered by the build from the icon set and
the emoji font instead, and are left out here. Pictures are written as PNG, movies as animated
GIF. Run it from anywhere; it rewrites assets/images in place.
"""
import hashlib
import math
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, '..', '..', 'src', 'assets')


def read_table(path, pattern):
    rows = []
    for line in open(path, encoding='utf-8'):
        m = re.match(pattern, line.strip())
        if m:
            rows.append(m.groups())
    return rows


# ---------------------------------------------------------------- colours and shapes

def base_name(name):
    return re.sub(r'(_HOVER|_SELECT|_CLOSE|_hover|_default|_\d+)$', '', name)


# Backgrounds that text is drawn on: white text on the room's blue bars, black text on the light
# navigation and tool strips.
FIXED_COLOURS = {
    'top_bg_center': (8, 140, 205), 'base_bg_center': (8, 120, 185),
    'navi_bg_center': (233, 248, 255), 'tab_head_bg': (222, 242, 252), 'navi_bg_line': (150, 200, 230),
    # The media player's dark control bar, its separators and its seek track (loaded part lighter)
    'control_bg': (38, 42, 48), 'control_line': (90, 96, 104), 'slider_bg': (70, 74, 80), 'slider_buffer': (150, 156, 164),
}


def colour_of(name):
    if name in FIXED_COLOURS:
        return FIXED_COLOURS[name]
    h = hashlib.sha1(base_name(name).encode()).digest()
    hue = h[0] / 255.0
    # Soft blues and greens by default, so the placeholders sit well on the light-blue room.
    r, g, b = hsv(0.45 + hue * 0.25, 0.55, 0.80)
    if name.endswith(('_HOVER', '_hover')):
        r, g, b = (min(255, int(c * 1.25) + 20) for c in (r, g, b))
    if name.endswith('_SELECT'):
        r, g, b = (int(c * 0.7) for c in (r, g, b))
    return r, g, b


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


# Pictures that are stretched or tiled over an area: plain fills.
FILLS = ('control_bg', 'control_line', 'slider_bg', 'slider_buffer')


def shape_of(name, w, h):
    if name in FILLS:
        return 'fill'
    if w <= 4 or h <= 4 or w >= 3 * h or h >= 3 * w:
        return 'bar'
    if name.startswith(('btn_', 'BTN_SIGN', 'ctrl_bg', 'videos_ctrl_bg', 'WB_TAB', 'NAVI_BG')):
        return 'button'
    return ['roundrect', 'circle', 'diamond', 'arrow'][hashlib.sha1(base_name(name).encode()).digest()[1] % 4]


def inside(shape, x, y, w, h):
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    if shape == 'circle':
        r = min(w, h) / 2.0 - 1
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if shape == 'diamond':
        return abs(x - cx) / (w / 2.0) + abs(y - cy) / (h / 2.0) <= 0.95
    if shape == 'arrow':
        # a triangle pointing up, in the middle two thirds
        top, bottom = h * 0.2, h * 0.8
        if y < top or y > bottom:
            return False
        half = (y - top) / (bottom - top) * (w * 0.4)
        return abs(x - cx) <= half
    if shape == 'roundrect':
        r = min(w, h) * 0.25
        dx = max(0.0, abs(x - cx) - (w / 2.0 - r))
        dy = max(0.0, abs(y - cy) - (h / 2.0 - r))
        return dx * dx + dy * dy <= r * r
    return True


def draw(name, w, h):
    """Returns rows of RGBA tuples."""
    special = skin_art(name, w, h)
    if special:
        return special
    r, g, b = colour_of(name)
    shape = shape_of(name, w, h)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if shape == 'bar':
                shade = 1.0 - 0.25 * (y / max(1, h - 1))
                row.append((int(r * shade), int(g * shade), int(b * shade), 255))
            elif shape == 'button':
                edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
                shade = 1.0 - 0.2 * (y / max(1, h - 1))
                if edge:
                    row.append((8, 140, 205, 255))
                else:
                    row.append((min(255, int(233 * shade + r * 0.1)), min(255, int(248 * shade)), 255, 255))
            elif inside(shape, x, y, w, h):
                row.append((r, g, b, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- skin artwork
# The pictures the skins draw with say what they are: a round slider knob, check boxes and radio
# buttons whose states differ at a glance, scroll-bar tracks, thumbs and arrows.

BLUE, DARK, GREY, LIGHT, WHITE = (8, 140, 205), (6, 100, 150), (170, 178, 184), (225, 238, 245), (255, 255, 255)


def blend(rows, x, y, colour, cover):
    if cover <= 0:
        return
    r, g, b, a = rows[y][x]
    cover = min(1.0, cover)
    na = a / 255.0 + cover * (1 - a / 255.0)
    mix = [int((colour[i] * cover + (r, g, b)[i] * (a / 255.0) * (1 - cover)) / na) if na else 0 for i in range(3)]
    rows[y][x] = (mix[0], mix[1], mix[2], int(na * 255))


def paint(w, h, coverage):
    """coverage(px, py) -> list of (colour, cover 0..1) drawn in order, sampled 4x4 per pixel."""
    rows = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            layers = {}
            for sy in range(4):
                for sx in range(4):
                    for i, colour in enumerate(coverage(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)):
                        if colour:
                            key = (i, colour)
                            layers[key] = layers.get(key, 0) + 1 / 16.0
            for (i, colour), cover in sorted(layers.items()):
                blend(rows, x, y, colour, cover)
    return rows


def knob(w, h, hover):
    cx, cy, r = w / 2.0, h / 2.0, min(w, h) * 0.32

    def cov(x, y):
        d = math.hypot(x - cx, y - cy)
        return [(BLUE if hover else DARK) if d <= r else None,
                ((223, 243, 253) if hover else WHITE) if d <= r - 2 else None]
    return paint(w, h, cov)


def box(w, h, round_mark, selected, disabled):
    edge = GREY if disabled else BLUE
    fill = LIGHT if disabled else WHITE
    mark = GREY if disabled else BLUE
    cx, cy = w / 2.0, h / 2.0
    half = min(w, h) / 2.0 - 1

    def inside(x, y, inset):
        if round_mark:
            return math.hypot(x - cx, y - cy) <= half - inset
        r = 3
        dx = max(0.0, abs(x - cx) - (half - inset - r))
        dy = max(0.0, abs(y - cy) - (half - inset - r))
        return dx * dx + dy * dy <= r * r

    def tick(x, y):
        # two strokes: down-right from the left, then up-right to the top right
        u, v = (x - cx) / half, (y - cy) / half
        def seg(ax, ay, bx, by):
            t = max(0, min(1, ((u - ax) * (bx - ax) + (v - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
            return math.hypot(u - (ax + t * (bx - ax)), v - (ay + t * (by - ay)))
        return min(seg(-0.5, 0.0, -0.12, 0.42), seg(-0.12, 0.42, 0.55, -0.45)) <= 0.13

    def cov(x, y):
        layers = [edge if inside(x, y, 0) else None, fill if inside(x, y, 2) else None]
        if selected:
            layers.append(mark if (inside(x, y, half * 0.5) if round_mark else tick(x, y)) else None)
        return layers
    return paint(w, h, cov)


def scroll_piece(name, w, h):
    hover = name.endswith('_hover')
    vertical = name.startswith('v')
    if name.endswith('_track'):
        def cov(x, y):
            across = x if vertical else y
            size = w if vertical else h
            return [LIGHT, (205, 222, 232) if abs(across - size / 2.0) <= 1.5 else None]
        return paint(w, h, cov)
    if '_thumb' in name:
        r = min(w, h) / 2.0

        def cov(x, y):
            dx = max(0.0, abs(x - w / 2.0) - (w / 2.0 - r))
            dy = max(0.0, abs(y - h / 2.0) - (h / 2.0 - r))
            return [(BLUE if hover else (140, 170, 190)) if dx * dx + dy * dy <= (r - 0.5) ** 2 else None]
        return paint(w, h, cov)
    # arrows: up/down in the vertical bar, left/right ("up" is the left end) in the horizontal one
    toward_start = 'upArrow' in name
    colour = BLUE if hover else (110, 135, 150)

    def cov(x, y):
        along, across = (y, x) if vertical else (x, y)
        length, size = (h, w) if vertical else (w, h)
        t = (along - length * 0.3) / (length * 0.4)
        if not toward_start:
            t = 1 - t
        if t < 0 or t > 1:
            return [None]
        return [colour if abs(across - size / 2.0) <= t * size * 0.35 else None]
    return paint(w, h, cov)


# The cell-number badge of the video wall: a round blue background and white digits narrow enough
# to stand four pixels apart (the badge places the tens at x 3 and the units at x 7).
DIGITS = {
    '1': ['.X.', 'XX.', '.X.', '.X.', '.X.', '.X.', 'XXX'],
    '2': ['XXX', '..X', '..X', 'XXX', 'X..', 'X..', 'XXX'],
    '3': ['XXX', '..X', '..X', 'XXX', '..X', '..X', 'XXX'],
    '4': ['X.X', 'X.X', 'X.X', 'XXX', '..X', '..X', '..X'],
    '5': ['XXX', 'X..', 'X..', 'XXX', '..X', '..X', 'XXX'],
}


def digit(w, h, glyph, left=2, top=1):
    rows = [[(0, 0, 0, 0)] * w for _ in range(h)]
    for y, line in enumerate(glyph):
        for x, mark in enumerate(line):
            if mark == 'X' and top + y < h and left + x < w:
                rows[top + y][left + x] = WHITE + (255,)
    return rows


def number_badge(w, h):
    cx, cy, r = w / 2.0, h / 2.0, min(w, h) / 2.0 - 0.5

    def cov(x, y):
        return [DARK if math.hypot(x - cx, y - cy) <= r else None]
    return paint(w, h, cov)


# The marker under the current mode's button: the panel lets its top 10 pixels rise into the
# bottom of the mode bar, so the picture is a small arrow of that height.
def up_arrow(w, h):
    def cov(x, y):
        half = (y / h) * (w / 2.0)
        return [BLUE if abs(x - w / 2.0) <= half else None]
    return paint(w, h, cov)


# The marks behind a chosen tool (white symbol on the room's blue) and behind the tool under
# the pointer (the symbol in blue on a pale field).
def tool_mark(w, h, chosen):
    r = 4

    def cov(x, y):
        dx = max(0.0, abs(x - w / 2.0) - (w / 2.0 - r))
        dy = max(0.0, abs(y - h / 2.0) - (h / 2.0 - r))
        inside = dx * dx + dy * dy <= r * r
        return [(BLUE if chosen else (223, 243, 253)) if inside else None]
    return paint(w, h, cov)


def skin_art(name, w, h):
    if name in ('WB_SELECT', 'FONT_SELECT', 'WB_HOVER', 'FONT_HOVER'):
        return tool_mark(w, h, name.endswith('SELECT'))
    if name == 'ICO_UP_ARROW':
        return up_arrow(w, h)
    m = re.match(r'ICO_NUM_([1-5])$', name)
    if m:
        return digit(w, h, DIGITS[m.group(1)])
    if name == 'ICO_BG_NUM':
        return number_badge(w, h)
    if name in ('SLIDER_THUMB', 'SLIDER_THUMB_HOVER'):
        return knob(w, h, name.endswith('_HOVER'))
    m = re.match(r'big_(cb|rb)_(default|selected)(_disabled)?$', name)
    if m:
        return box(w, h, m.group(1) == 'rb', m.group(2) == 'selected', bool(m.group(3)))
    if re.match(r'[vh]ScrollBar_', name):
        return scroll_piece(name, w, h)
    return None


# ---------------------------------------------------------------- encoders

def png(rows):
    h, w = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def gif(frames, w, h, palette, delay_cs=10):
    """frames: lists of palette indexes (0 is transparent). Palette of up to 128 colours."""
    size_bits = 7
    pal = list(palette) + [(0, 0, 0)] * ((1 << size_bits) - len(palette))
    out = bytearray(b'GIF89a' + struct.pack('<HHBBB', w, h, 0x80 | (size_bits - 1), 0, 0))
    for c in pal:
        out += bytes(c)
    out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'  # loop for ever
    for frame in frames:
        out += b'\x21\xf9\x04\x09' + struct.pack('<H', delay_cs) + b'\x00\x00'
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0)
        out += bytes([size_bits])
        out += lzw_uncompressed(frame, size_bits)
    out += b'\x3b'
    return bytes(out)


def lzw_uncompressed(indexes, min_size):
    # Every code is a literal and a clear code comes before the table would grow, so all codes
    # keep min_size + 1 bits: simple and valid for every decoder.
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    codes, run = [clear], 0
    for i in indexes:
        if run == (1 << min_size) - 2:
            codes.append(clear)
            run = 0
        codes.append(i)
        run += 1
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += width
        while nbits >= 8:
            data.append(bits & 0xff)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xff)
    blocks = bytearray()
    for i in range(0, len(data), 255):
        part = data[i:i + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks) + b'\x00'


def spinner_frames(w, h, count=8):
    palette = [(0, 0, 0), (8, 140, 205), (196, 234, 255)]
    cx, cy, r = (w - 1) / 2.0, (h - 1) / 2.0, min(w, h) / 2.0 - 2
    frames = []
    for f in range(count):
        lit = 2 * math.pi * f / count
        frame = []
        for y in range(h):
            for x in range(w):
                d = math.hypot(x - cx, y - cy)
                if r * 0.6 <= d <= r:
                    a = math.atan2(y - cy, x - cx) % (2 * math.pi)
                    near = (a - lit) % (2 * math.pi) < math.pi / 2
                    frame.append(1 if near else 2)
                else:
                    frame.append(0)
        frames.append(frame)
    return frames, palette


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = 'w' if isinstance(data, str) else 'wb'
    with open(path, mode) as f:
        f.write(data)


def rendered_by_build():
    rows = read_table(os.path.join(SRC, 'IconArtwork.def'),
                      r'(?:ICON|ICON_MIRRORED|LAYOUT_ICON|NO_VIDEO)\((\w+), (\w+),')
    return set(rows)


def main():
    rendered = rendered_by_build()
    embed = read_table(os.path.join(SRC, 'EmbedCatalogue.def'), r'EMBED_(PICTURE|MOVIE)\((\w+), (\d+), (\d+)\)')
    for kind, name, w, h in embed:
        w, h = int(w), int(h)
        if ('embed', name) in rendered:
            continue
        if kind == 'MOVIE':
            frames, palette = spinner_frames(w, h) if w > 1 else ([[0]], [(0, 0, 0)])
            write(os.path.join(HERE, 'embed', name + '.gif'), gif(frames, w, h, palette))
        else:
            write(os.path.join(HERE, 'embed', name + '.png'), png(draw(name, w, h)))
    others = read_table(os.path.join(SRC, 'AssetCatalogue.def'), r'ASSET_(PICTURE|MOVIE)\((\w+), (\w+), (\d+), (\d+)\)')
    for kind, folder, name, w, h in others:
        w, h = int(w), int(h)
        if (folder, name) in rendered:
            continue
        if kind == 'MOVIE':
            frames, palette = spinner_frames(w, h)
            write(os.path.join(HERE, folder, name + '.gif'), gif(frames, w, h, palette))
        else:
            write(os.path.join(HERE, folder, name + '.png'), png(draw(name, w, h)))


if __name__ == '__main__':
    main()
