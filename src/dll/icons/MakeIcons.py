#!/usr/bin/env python3
"""Draws the plug-in's icons and writes them as .ico files (16 and 32 pixels, 32-bit colour with
an alpha channel and a mask) beside this script: the window's own icon, which is also the tray
icon of an enabled plug-in, the two animation frames and the disabled plug-in's icon.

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


def layers(kind):
    """Shapes and colours, bottom first."""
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


if __name__ == "__main__":
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, kind in (("Window", "window"), ("Frame0", "frame0"), ("Frame1", "frame1"), ("Disabled", "disabled")):
        write_icon(os.path.join(folder, name + ".ico"), kind)
