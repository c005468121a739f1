#!/usr/bin/env python3
"""Draws the plug-in's icons and pictures and writes them beside this script: as .ico files (16 and
32 pixels, 32-bit colour with an alpha channel and a mask) the window's own icon, which is also the
tray icon of an enabled plug-in and (at 48 pixels) the About page's logo, the two animation frames,
the disabled plug-in's icon and the three connection types' icons; as a .bmp the dialogs' header band.

    python3 src/dll/icons/MakeIcons.py
"""
import math
import os
import struct

SUPERSAMPLE = 4


def rounded_square(x, y, inset=0.03, radius=0.18):
    dx = max(abs(x - 0.5) - (0.5 - inset - radius), 0.0)
    dy = max(abs(y - 0.5) - (0.5 - inset - radius), 0.0)
    return dx * dx + dy * dy <= radius * radius


def note(x, y):
    # An eighth note: a tilted oval head, a stem and a flag.
    cx, cy, angle = 0.29, 0.72, math.radians(-25)
    u = (x - cx) * math.cos(angle) - (y - cy) * math.sin(angle)
    v = (x - cx) * math.sin(angle) + (y - cy) * math.cos(angle)
    head = (u / 0.14) ** 2 + (v / 0.095) ** 2 <= 1.0
    stem = 0.36 <= x <= 0.44 and 0.18 <= y <= 0.70
    flag = 0.40 <= x <= 0.58 and y >= 0.18 + (x - 0.40) * 0.55 and y <= 0.30 + (x - 0.40) * 0.55
    return head or stem or flag


def arc(x, y, inner, outer):
    # A ring sector opening to the right: what the plug-in sends out.
    dx, dy = x - 0.50, y - 0.52
    r = math.hypot(dx, dy)
    return inner <= r <= outer and dx > 0 and abs(dy) <= dx * 1.1


def slash(x, y):
    return abs((x - 0.5) - (y - 0.5)) <= 0.09 and 0.1 <= x <= 0.9


NEAR, FAR = (0.19, 0.26), (0.31, 0.38)
BLUE, DEEP = (62, 141, 220), (30, 86, 160)
WHITE, DIM, YELLOW = (255, 255, 255), (150, 190, 232), (255, 214, 64)
GREY, DARK_GREY, RED = (160, 160, 160), (96, 96, 96), (214, 40, 40)


def globe(x, y):
    return math.hypot(x - 0.5, y - 0.5) <= 0.40


def meridians(x, y):
    # The globe's lines: the equator, two parallels and an ellipse through the poles.
    dx, dy = x - 0.5, y - 0.5
    if math.hypot(dx, dy) > 0.40:
        return False
    on_ellipse = abs(math.hypot(dx / 0.18, dy / 0.40) - 1.0) <= 0.18
    return abs(dy) <= 0.035 or abs(abs(dy) - 0.2) <= 0.035 or abs(dx) <= 0.035 or on_ellipse


def folder_shape(x, y):
    tab = 0.12 <= x <= 0.45 and 0.22 <= y <= 0.32
    return tab or (0.10 <= x <= 0.90 and 0.30 <= y <= 0.82)


def arrow_up(x, y):
    shaft = 0.43 <= x <= 0.57 and 0.40 <= y <= 0.70
    head = 0.22 <= y <= 0.45 and abs(x - 0.5) <= (y - 0.22) * 0.95
    return shaft or head


def disk(x, y):
    return 0.14 <= x <= 0.86 and 0.14 <= y <= 0.86


def disk_label(x, y):
    return 0.28 <= x <= 0.72 and 0.52 <= y <= 0.80


def disk_shutter(x, y):
    return 0.30 <= x <= 0.66 and 0.14 <= y <= 0.36


GREEN, DEEP_GREEN, ORANGE, DEEP_ORANGE = (70, 170, 90), (30, 110, 50), (240, 160, 40), (170, 100, 10)


def layers(kind):
    """Shapes and colours, bottom first."""
    if kind == "http":
        return [(globe, DEEP), (lambda x, y: math.hypot(x - 0.5, y - 0.5) <= 0.34, BLUE), (meridians, WHITE)]
    if kind == "ftp":
        return [(folder_shape, DEEP_ORANGE), (lambda x, y: 0.14 <= x <= 0.86 and 0.36 <= y <= 0.78, ORANGE),
                (arrow_up, WHITE)]
    if kind == "localsave":
        return [(disk, DEEP_GREEN), (lambda x, y: 0.18 <= x <= 0.82 and 0.18 <= y <= 0.82, GREEN),
                (disk_label, WHITE), (disk_shutter, (40, 40, 40))]
    if kind == "disabled":
        return [
            (lambda x, y: rounded_square(x, y), GREY),
            (lambda x, y: rounded_square(x, y, inset=0.09), (200, 200, 200)),
            (note, DARK_GREY),
            (slash, RED),
        ]
    near_colour, far_colour = {
        "window": (WHITE, WHITE),
        "frame0": (YELLOW, DIM),
        "frame1": (DIM, YELLOW),
    }[kind]
    return [
        (lambda x, y: rounded_square(x, y), DEEP),
        (lambda x, y: rounded_square(x, y, inset=0.09), BLUE),
        (note, WHITE),
        (lambda x, y: arc(x, y, *NEAR), near_colour),
        (lambda x, y: arc(x, y, *FAR), far_colour),
    ]


def render(kind, size):
    """Rows of (b, g, r, a), top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px + (sx + 0.5) / SUPERSAMPLE) / size
                    y = (py + (sy + 0.5) / SUPERSAMPLE) / size
                    colour = None
                    for shape, fill in layers(kind):
                        if shape(x, y):
                            colour = fill
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            samples = SUPERSAMPLE * SUPERSAMPLE
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(b / a), round(g / a), round(r / a), round(255 * a / samples)))
        rows.append(row)
    return rows


def icon_image(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(pixel) for row in reversed(rows) for pixel in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def write_icon(path, kind, sizes=(16, 32)):
    images = [icon_image(render(kind, size)) for size in sizes]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as out:
        out.write(data + b"".join(images))


def header_band(width=500, height=48):
    """The dialogs' header: deep blue fading to blue to the right, with the plug-in's arcs sending
    out at the right end. Rows of (b, g, r), top row first; the title is drawn over its left part."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            t = px / (width - 1)
            colour = [DEEP[i] + (BLUE[i] - DEEP[i]) * t for i in range(3)]
            # Arcs around a point beyond the right edge, fading towards the title.
            r = math.hypot(px - (width + 10), (py - height / 2) * 1.0)
            ring = (r % 22) < 4 and t > 0.45
            if ring:
                weight = 0.35 * (t - 0.45) / 0.55
                colour = [c + (255 - c) * weight for c in colour]
            if py == height - 1:
                colour = list(YELLOW)
            row.append(tuple(round(c) for c in reversed(colour)))
        rows.append(row)
    return rows


def write_bitmap(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes(c for pixel in row for c in pixel).ljust(stride, b"\0") for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as out:
        out.write(head + info + pixels)


if __name__ == "__main__":
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, kind, sizes in (("Window", "window", (16, 32, 48)), ("Frame0", "frame0", (16, 32)),
                              ("Frame1", "frame1", (16, 32)), ("Disabled", "disabled", (16, 32)),
                              ("HttpPost", "http", (16, 32)), ("Ftp", "ftp", (16, 32)),
                              ("LocalSave", "localsave", (16, 32))):
        write_icon(os.path.join(folder, name + ".ico"), kind, sizes)
    write_bitmap(os.path.join(folder, "Header.bmp"), header_band())
