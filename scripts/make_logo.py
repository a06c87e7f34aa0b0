#!/usr/bin/env python3
"""Draws the editor's logo, assets/images/menu_info_logo.png: a kiosk screen on its stand,
white on the application's blue, with a touch dot. Drawn from code; deterministic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_default_materials import write_png  # noqa: E402

SIDE = 96
TARGET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images",
                      "menu_info_logo.png")


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x >= right or y < top or y >= bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    t = py / SIDE
    # Background: the seed blue darkening downwards.
    blue = (int(91 - 40 * t), int(140 - 60 * t), int(255 - 70 * t))
    white = (255, 255, 255)
    # Screen frame and its inner glass.
    if inside_rounded(px, py, 20, 16, 76, 60, 6):
        if inside_rounded(px, py, 25, 21, 71, 55, 3):
            # Touch dot on the glass.
            if (px - 58) ** 2 + (py - 42) ** 2 <= 36:
                return white
            return (blue[0] // 2 + 20, blue[1] // 2 + 30, blue[2] // 2 + 60)
        return white
    # Neck and foot of the stand.
    if 44 <= px < 52 and 60 <= py < 72:
        return white
    if inside_rounded(px, py, 30, 72, 66, 80, 4):
        return white
    return blue


if __name__ == "__main__":
    os.makedirs(os.path.dirname(TARGET), exist_ok=True)
    write_png(TARGET, SIDE, SIDE, pixel)
    print("wrote", os.path.normpath(TARGET))
