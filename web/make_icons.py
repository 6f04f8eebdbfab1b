#!/usr/bin/env python3
"""Writes the page's icons into a folder: icon.svg, icon-192.png and
icon-512.png, the same picture (three rising curves, the methods' colours,
on the terminal's dark square).  Run by the site's build (web/site.cmake):

    python3 web/make_icons.py FOLDER
"""

import os
import struct
import sys
import zlib

BACKGROUND = (0x1D, 0x1F, 0x21)
CURVES = [  # (colour, exponent, height): y = height * t**exponent
    ((0xE0, 0x5A, 0x4A), 2.6, 0.62),   # Euler, below
    ((0x3C, 0xB3, 0x71), 1.9, 0.86),   # Euler-Cauchy
    ((0x5D, 0xA9, 0xE9), 1.6, 0.92),   # Runge-Kutta
]
LEFT, RIGHT, BOTTOM, TOP = 0.18, 0.82, 0.80, 0.20
WIDTH = 0.05      # of a curve, in units of the icon's side
RADIUS = 0.16     # of the square's corners


def curve_points(exponent, height, count=12):
    points = []
    for i in range(count + 1):
        t = i / count
        points.append((LEFT + (RIGHT - LEFT) * t, BOTTOM - (BOTTOM - TOP) * height * t ** exponent))
    return points


def svg():
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">',
             '<rect width="100" height="100" rx="%g" fill="#%02x%02x%02x"/>' % ((RADIUS * 100,) + BACKGROUND)]
    for colour, exponent, height in CURVES:
        points = " ".join("%.2f,%.2f" % (x * 100, y * 100) for x, y in curve_points(exponent, height))
        lines.append('<polyline points="%s" fill="none" stroke="#%02x%02x%02x" stroke-width="%g" '
                     'stroke-linecap="round" stroke-linejoin="round"/>' % ((points,) + colour + (WIDTH * 100,)))
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def raster(size):
    """RGBA rows of the icon at size x size pixels, antialiased by coverage."""
    alpha = [[0.0] * size for _ in range(size)]
    colour = [[BACKGROUND] * size for _ in range(size)]
    r = RADIUS * size
    for y in range(size):
        for x in range(size):
            cx = min(max(x + 0.5, r), size - r)
            cy = min(max(y + 0.5, r), size - r)
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            alpha[y][x] = min(max(r - d + 0.5, 0.0), 1.0)
    half = WIDTH * size / 2
    for rgb, exponent, height in CURVES:
        cover = {}
        points = [(x * size, y * size) for x, y in curve_points(exponent, height)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            dx, dy = x1 - x0, y1 - y0
            length2 = dx * dx + dy * dy
            for y in range(max(0, int(min(y0, y1) - half - 1)), min(size, int(max(y0, y1) + half + 2))):
                for x in range(max(0, int(min(x0, x1) - half - 1)), min(size, int(max(x0, x1) + half + 2))):
                    px, py = x + 0.5, y + 0.5
                    t = min(max(((px - x0) * dx + (py - y0) * dy) / length2, 0.0), 1.0)
                    d = ((px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2) ** 0.5
                    c = min(max(half - d + 0.5, 0.0), 1.0)
                    if c > cover.get((x, y), 0.0):
                        cover[(x, y)] = c
        for (x, y), c in cover.items():
            base = colour[y][x]
            colour[y][x] = tuple(round(b + (f - b) * c) for b, f in zip(base, rgb))
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(colour[y][x]) + bytes([round(alpha[y][x] * 255)])
        rows.append(bytes(row))
    return rows


def png(size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(raster(size)), 9)) + chunk(b"IEND", b""))


def main(folder):
    with open(os.path.join(folder, "icon.svg"), "w") as out:
        out.write(svg())
    for size in (192, 512):
        with open(os.path.join(folder, "icon-%d.png" % size), "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main(sys.argv[1])
