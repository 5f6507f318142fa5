#!/usr/bin/python3
"""Writes the on-screen keyboard's atlas: resources/keyboard.png and its entry in resources/atlasses.json.

The three key images (shift, delete, enter) are coverage masks: white with the shape in the alpha channel,
tinted by the label colour when drawn. Like every atlas texture, the image begins with the 3 x 11 lookup block
of the built-in solid images (rows 0-2 transparent, 3-6 white, 7-10 black). Run it again after changing a
shape: python3 tools/pack/keyboard-icons.py
"""

import json
import math
import struct
import zlib
from pathlib import Path

CELL = 48
GAP = 4
ORIGIN = 8
SAMPLES = 4
NAMES = ["keyboard/key_shift", "keyboard/key_delete", "keyboard/key_enter"]


def inside_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def near_segment(x, y, a, b, half_width):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half_width


def outline(points, x, y, half_width):
    return any(near_segment(x, y, points[i], points[(i + 1) % len(points)], half_width) for i in range(len(points)))


# Each shape answers whether a point of the 48 x 48 cell is covered; the shapes keep a margin, since the key
# scales its image to the row height.
def shift(x, y):
    arrow = [(24, 11), (37, 24), (30, 24), (30, 36), (18, 36), (18, 24), (11, 24)]
    return outline(arrow, x, y, 1.5)


def delete(x, y):
    body = [(9, 24), (18, 14), (39, 14), (39, 34), (18, 34)]
    cross = near_segment(x, y, (24, 19), (33, 29), 1.5) or near_segment(x, y, (33, 19), (24, 29), 1.5)
    return outline(body, x, y, 1.5) or cross


def enter(x, y):
    stem = near_segment(x, y, (36, 13), (36, 28), 1.5) or near_segment(x, y, (36, 28), (16, 28), 1.5)
    head = inside_polygon(x, y, [(10, 28), (18, 21), (18, 35)])
    return stem or head


def coverage(shape, px, py):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                hits += 1
    return round(255 * hits / (SAMPLES * SAMPLES))


def png(width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    resources = Path(__file__).resolve().parents[2] / "resources"
    shapes = [shift, delete, enter]
    width = ORIGIN + len(shapes) * (CELL + GAP)
    width += -width % 4
    height = CELL
    pixels = bytearray(width * height * 4)
    for row in range(3, 11):
        for column in range(3):
            value = 255 if row < 7 else 0
            at = (row * width + column) * 4
            pixels[at:at + 4] = bytes((value, value, value, 255))
    items = [{"name": "LOOKUP", "x": 0, "y": 0, "w": 3, "h": 11}]
    for index, (name, shape) in enumerate(zip(NAMES, shapes)):
        left = ORIGIN + index * (CELL + GAP)
        for y in range(CELL):
            for x in range(CELL):
                at = (y * width + left + x) * 4
                pixels[at:at + 4] = bytes((255, 255, 255, coverage(shape, x, y)))
        items.append({"name": name, "x": left, "y": 0, "w": CELL, "h": CELL})
    (resources / "keyboard.png").write_bytes(png(width, height, pixels))
    description = resources / "atlasses.json"
    atlases = json.loads(description.read_text()) if description.exists() else {}
    atlases["keyboard"] = items
    description.write_text(json.dumps(atlases, indent=2) + "\n")


if __name__ == "__main__":
    main()
