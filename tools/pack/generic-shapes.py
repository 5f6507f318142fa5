#!/usr/bin/python3
"""Writes the generic shapes atlas: resources/atlas_generic1.png and its entry in resources/atlasses.json.

"rect" is a filled rounded rectangle and "btn_hollow" the outline of one, both black with the shape in the alpha
channel: they are drawn with the additive shader (shader=vertexcoloradd), which gives them the element colour.
Style classes and layouts draw them as nine-patches at scale 2x ("rect 9patch:10,10,10,10 scale:2x",
"btn_hollow 9patch:16,16,16,16 scale:2x", "rect patch10"), so each corner fits in its patch margin. Like every atlas texture, the image begins with the 3 x 11 lookup block of the
built-in solid images (rows 0-2 transparent, 3-6 white, 7-10 black). Run it again after changing a shape:
python3 tools/pack/generic-shapes.py
"""

import importlib.util
import json
import math
from pathlib import Path

ORIGIN = 4
GAP = 4
ATLAS = "atlas_generic1"


def rounded_box_distance(x, y, size, radius):
    """Signed distance from a point to a size x size square with corners of the radius (negative inside)."""
    half = size / 2.0
    qx = abs(x - half) - (half - radius)
    qy = abs(y - half) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


# (name, size, test): the cell is size x size pixels; the test answers whether a point is covered.
SHAPES = [
    ("rect", 24, lambda x, y: rounded_box_distance(x, y, 24, 8) <= 0.0),
    ("btn_hollow", 36, lambda x, y: -2.0 <= rounded_box_distance(x, y, 36, 12) <= 0.0),
]


def main():
    here = Path(__file__).resolve().parent
    keyboard = importlib.util.spec_from_file_location("keyboard_icons", here / "keyboard-icons.py")
    module = importlib.util.module_from_spec(keyboard)
    keyboard.loader.exec_module(module)

    resources = here.parents[1] / "resources"
    width = ORIGIN + sum(size + GAP for _, size, _ in SHAPES)
    width += -width % 4
    height = max(11, max(size for _, size, _ in SHAPES))
    pixels = bytearray(width * height * 4)
    for row in range(3, 11):
        for column in range(3):
            value = 255 if row < 7 else 0
            at = (row * width + column) * 4
            pixels[at:at + 4] = bytes((value, value, value, 255))
    items = [{"name": "LOOKUP", "x": 0, "y": 0, "w": 3, "h": 11}]
    left = ORIGIN
    for name, size, shape in SHAPES:
        for y in range(size):
            for x in range(size):
                at = (y * width + left + x) * 4
                pixels[at:at + 4] = bytes((0, 0, 0, module.coverage(shape, x, y)))
        items.append({"name": name, "x": left, "y": 0, "w": size, "h": size})
        left += size + GAP
    (resources / (ATLAS + ".png")).write_bytes(module.png(width, height, pixels))

    description = resources / "atlasses.json"
    atlases = json.loads(description.read_text()) if description.exists() else {}
    atlases[ATLAS] = items
    description.write_text(json.dumps(atlases, indent=2) + "\n")


if __name__ == "__main__":
    main()
