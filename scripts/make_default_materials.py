#!/usr/bin/env python3
"""Writes the default materials under assets/default_materials/ (images, a chime, a PDF).

Everything is drawn here from code, so the files are the project's own. Run it again after
changing a material; the output is deterministic.
"""
import math
import os
import struct
import sys
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "default_materials")


def write_png(path, width, height, pixel, alpha=False):
    """pixel(x, y) -> (r, g, b[, a]); rows are Sub-filtered so uniform rows cost nothing."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for y in range(height):
        raw.append(1)  # Sub filter
        previous = [0] * channels
        for x in range(width):
            value = pixel(x, y)
            for c in range(channels):
                raw.append((value[c] - previous[c]) & 0xFF)
            previous = list(value[:channels])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    save(path, png)


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical_gradient(top, bottom, height):
    return lambda x, y: mix(top, bottom, y / (height - 1))


def rounded_button(width, height, top, bottom):
    radius = height / 2

    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        distance = math.hypot(x + 0.5 - cx, y + 0.5 - radius)
        coverage = max(0.0, min(1.0, radius - distance + 0.5))
        colour = mix(top, bottom, y / (height - 1))
        return colour + (int(round(255 * coverage)),)

    return pixel


def placeholder(width, height):
    def pixel(x, y):
        base = (236, 240, 247)
        # A soft frame and a mountain-and-sun outline, the usual picture placeholder.
        if x < 8 or y < 8 or x >= width - 8 or y >= height - 8:
            return (200, 208, 222)
        if math.hypot(x - width * 0.68, y - height * 0.32) < height * 0.1:
            return (255, 196, 92)
        ridge = height * 0.78 - abs((x % (width // 2)) - width // 4) * 0.9
        if y > ridge:
            return (120, 150, 200)
        return base

    return pixel


def write_chime(path):
    rate = 22050
    seconds = 1.2
    frames = bytearray()
    for i in range(int(rate * seconds)):
        t = i / rate
        envelope = math.exp(-3.5 * t) * min(1.0, t * 200)
        sample = 0.45 * math.sin(2 * math.pi * 880 * t) + 0.25 * math.sin(2 * math.pi * 1320 * t)
        frames += struct.pack("<h", int(32767 * 0.8 * envelope * sample))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def write_pdf(path):
    """One A4 page with a title and a frame, written object by object with a correct xref."""
    content = (b"0.36 0.55 1 RG 4 w 40 40 515 762 re S\n"
               b"BT /F1 36 Tf 0.2 0.2 0.3 rg 72 720 Td (Orvanta) Tj ET\n"
               b"BT /F1 14 Tf 0.4 0.4 0.5 rg 72 690 Td (Sample document) Tj ET\n")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    save(path, bytes(out))


def main():
    folder = "默认"
    write_png(os.path.join(ROOT, "background", folder, "蓝色渐变.png"), 960, 540,
              vertical_gradient((32, 64, 140), (12, 20, 48), 540))
    write_png(os.path.join(ROOT, "background", folder, "暖色渐变.png"), 960, 540,
              vertical_gradient((255, 170, 110), (190, 70, 90), 540))
    write_png(os.path.join(ROOT, "button", folder, "蓝色按钮.png"), 320, 96,
              rounded_button(320, 96, (110, 150, 255), (60, 100, 230)), alpha=True)
    write_png(os.path.join(ROOT, "button", folder, "橙色按钮.png"), 320, 96,
              rounded_button(320, 96, (255, 180, 90), (235, 120, 40)), alpha=True)
    write_png(os.path.join(ROOT, "image", folder, "占位图.png"), 640, 360, placeholder(640, 360))
    write_chime(os.path.join(ROOT, "music", folder, "提示音.wav"))
    write_pdf(os.path.join(ROOT, "pdf", folder, "示例文档.pdf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
