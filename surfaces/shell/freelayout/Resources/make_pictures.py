#!/usr/bin/env python3
"""Draws the free layout's button strips and the empty menu icon.

Run from this folder; writes the PNG files below it. Strips hold four frames side by side:
disabled, normal, hover, pressed.
"""
import os
import struct
import zlib

FRAME_COLOURS = [(90, 90, 92), (170, 170, 172), (238, 238, 238), (52, 114, 192)]


def write_png(path, w, h, pixels):
    raw = b''.join(b'\x00' + bytes(c for p in pixels[y * w:(y + 1) * w] for c in p) for y in range(h))

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def strip(path, size, inside):
    """inside(x, y, s) -> coverage 0..1 of a frame s x s, sampled 4 x 4 per pixel."""
    w = size * 4
    pixels = [(0, 0, 0, 0)] * (w * size)
    for frame, colour in enumerate(FRAME_COLOURS):
        for y in range(size):
            for x in range(size):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4, size) for i in range(4) for j in range(4))
                if hits:
                    pixels[y * w + frame * size + x] = colour + (int(255 * hits / 16),)
    write_png(path, w, size, pixels)


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    cx, cy = ax + t * dx, ay + t * dy
    return (px - cx) ** 2 + (py - cy) ** 2 <= (width / 2.0) ** 2


def pin(filled):
    def inside(x, y, s):
        head = (x - s * 0.5) ** 2 + (y - s * 0.35) ** 2
        r = s * 0.28
        if filled and head <= r * r:
            return True
        if not filled and r * r * 0.45 <= head <= r * r:
            return True
        return near_segment(x, y, s * 0.5, s * 0.6, s * 0.5, s * 0.92, 1.6)
    return inside


def cross(x, y, s):
    m = s * 0.22
    return near_segment(x, y, m, m, s - m, s - m, 1.8) or near_segment(x, y, s - m, m, m, s - m, 1.8)


def pencil(x, y, s):
    return near_segment(x, y, s * 0.22, s * 0.8, s * 0.78, s * 0.22, 2.4) or near_segment(
        x, y, s * 0.15, s * 0.88, s * 0.8, s * 0.88, 1.2)


def bin_(x, y, s):
    lid = near_segment(x, y, s * 0.18, s * 0.25, s * 0.82, s * 0.25, 1.4)
    handle = near_segment(x, y, s * 0.4, s * 0.15, s * 0.6, s * 0.15, 1.2)
    body = (s * 0.28 <= x <= s * 0.72 and s * 0.32 <= y <= s * 0.85) and not (
        s * 0.36 <= x <= s * 0.64 and s * 0.32 <= y <= s * 0.77)
    return lid or handle or body


if __name__ == '__main__':
    strip('project/btn_noding_dis_nor_hot_pre.png', 16, pin(False))
    strip('project/btn_ding_dis_nor_hot_pre.png', 16, pin(True))
    strip('project/btn_tanclose_dis_nor_hot_pre.png', 16, cross)
    strip('control/btn_bianji_dis_nor_hot_press.png', 18, pencil)
    strip('control/btn_delete_dis_nor_hot_press.png', 18, bin_)
    write_png('menu/icon_null.png', 16, 16, [(0, 0, 0, 0)] * 256)
