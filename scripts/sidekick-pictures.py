#!/usr/bin/env python3
"""Draws Sidekick's window pictures into apps/sidekick/Resources: the nine-cell window background,
the title logo, and the four-state strips (disabled, normal, hover, pressed) of the tool-bar and
title-bar buttons. Plain Python (zlib PNG writer); run it again after changing a look."""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apps", "sidekick", "Resources")


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = colour
        a = a / 255.0 * cover
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = (c * a + p[i] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def shape(self, inside, colour, box=None, samples=4):
        """Fills the points for which inside(x, y) holds, anti-aliased by sub-samples."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        step = 1.0 / samples
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                self.blend(x, y, colour, hits / float(samples * samples))

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.h, y + h)):
            for xx in range(max(0, x), min(self.w, x + w)):
                self.blend(xx, yy, colour, 1.0)

    def save(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw += b"\x00"
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                raw += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        d1, d2, d3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def segment(ax, ay, bx, by, half):
    """A stroke of half-width `half` from a to b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def frame_outline(x0, y0, x1, y1, width):
    return lambda x, y: (x0 <= x <= x1 and y0 <= y <= y1) and not (
        x0 + width <= x <= x1 - width and y0 + width <= y <= y1 - width)


def hexc(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


STATES = ("dis", "nor", "hot", "press")


def strip(name, w, h, draw):
    canvas = Canvas(w * 4, h)
    for i, state in enumerate(STATES):
        draw(canvas, i * w, state)
    canvas.save(name)


def background():
    # 910 x 560: a 3-px border, the title band (rows 3 to 42) and the body; rows only change
    # downwards, so the stretched edge and centre cells match the corners
    w, h = 910, 560
    c = Canvas(w, h)
    border = hexc("#3e4453")
    c.shape(rounded(0, 0, w, h, 5), border, box=(0, 0, w, h), samples=1)
    # anti-aliased outer corners only
    for (bx, by) in ((0, 0), (w - 8, 0), (0, h - 8), (w - 8, h - 8)):
        for y in range(by, by + 8):
            for x in range(bx, bx + 8):
                c.px[y * w + x] = [0.0, 0.0, 0.0, 0.0]
        c.shape(rounded(0, 0, w, h, 5), border, box=(bx, by, bx + 8, by + 8))
    for y in range(3, 43):
        t = (y - 3) / 39.0
        colour = (int(36 - 12 * t), int(41 - 13 * t), int(58 - 18 * t), 255)
        c.rect(3, y, w - 6, 1, colour)
    c.rect(3, 43, w - 6, 1, hexc("#2a3045"))
    for y in range(44, h - 3):
        t = (y - 44) / float(h - 47)
        colour = (int(20 - 4 * t), int(23 - 5 * t), int(34 - 6 * t), 255)
        c.rect(3, y, w - 6, 1, colour)
    c.save("home_bg.png")


def logo():
    c = Canvas(19, 19)
    c.shape(rounded(0.5, 0.5, 18.5, 18.5, 4), hexc("#32b6c0"))
    tri = lambda x, y: 6.5 <= x and abs(y - 9.5) <= (14.0 - x) * 0.62
    c.shape(tri, hexc("#ffffff"))
    c.save("logo_title.png")


def text_button(canvas, x0, state):
    fill = {"dis": "#23283a", "nor": "#2a3045", "hot": "#3a4466", "press": "#1c2030"}[state]
    edge = {"dis": "#343a4c", "nor": "#4a5470", "hot": "#6b7aa6", "press": "#3e4453"}[state]
    canvas.shape(rounded(x0 + 0.5, 0.5, x0 + 73.5, 21.5, 3), hexc(edge), box=(x0, 0, x0 + 74, 22))
    canvas.shape(rounded(x0 + 1.5, 1.5, x0 + 72.5, 20.5, 2.2), hexc(fill), box=(x0, 0, x0 + 74, 22))


def round_button(colours):
    def draw(canvas, x0, state):
        outer, inner = colours[state]
        canvas.shape(disc(x0 + 21, 21, 20.5), hexc(outer), box=(x0, 0, x0 + 42, 42))
        canvas.shape(disc(x0 + 21, 21, 18.5), hexc(inner), box=(x0, 0, x0 + 42, 42))
    return draw


GLYPH = {"dis": "#55607a", "nor": "#c1d1f2", "hot": "#ffffff", "press": "#9aa8c8"}


def title_button(glyph, hot_fill="#3a4466"):
    def draw(canvas, x0, state):
        box = (x0, 0, x0 + 24, 24)
        if state == "hot":
            canvas.shape(rounded(x0 + 1, 1, x0 + 23, 23, 3), hexc(hot_fill), box=box)
        elif state == "press":
            canvas.shape(rounded(x0 + 1, 1, x0 + 23, 23, 3), hexc("#1c2030"), box=box)
        glyph(canvas, x0, hexc(GLYPH[state]), box)
    return draw


def close_glyph(canvas, x0, colour, box):
    canvas.shape(segment(x0 + 7, 7, x0 + 17, 17, 1.0), colour, box=box)
    canvas.shape(segment(x0 + 17, 7, x0 + 7, 17, 1.0), colour, box=box)


def minus_glyph(canvas, x0, colour, box):
    canvas.shape(segment(x0 + 7, 12, x0 + 17, 12, 1.0), colour, box=box)


def max_glyph(canvas, x0, colour, box):
    canvas.shape(frame_outline(x0 + 7, 7, x0 + 17, 17, 1.6), colour, box=box)


def zoom_glyph(canvas, x0, colour, box):
    canvas.shape(frame_outline(x0 + 6, 9, x0 + 15, 18, 1.5), colour, box=box)
    back = frame_outline(x0 + 9, 6, x0 + 18, 15, 1.5)
    canvas.shape(lambda x, y: back(x, y) and not (x0 + 6 <= x <= x0 + 15 and 9 <= y <= 18), colour, box=box)


def gear_glyph(canvas, x0, colour, box):
    cx, cy = x0 + 12, 12

    def gear(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r < 2.4 or r > 7.6:
            return False
        if r <= 5.6:
            return True
        angle = math.atan2(dy, dx) % (math.pi / 4)
        return abs(angle - math.pi / 8) < 0.22
    canvas.shape(gear, colour, box=box)


def row_button(glyph):
    def draw(canvas, x0, state):
        box = (x0, 0, x0 + 20, 20)
        if state in ("hot", "press"):
            canvas.shape(rounded(x0 + 0.5, 0.5, x0 + 19.5, 19.5, 3), hexc("#3a4466" if state == "hot" else "#1c2030"), box=box)
        glyph(canvas, x0, hexc(GLYPH[state]), box)
    return draw


def restart_glyph(canvas, x0, colour, box):
    cx, cy = x0 + 10, 10

    def arc(x, y):
        r = math.hypot(x - cx, y - cy)
        if not 4.6 <= r <= 6.4:
            return False
        # open at the top right, where the arrow head sits
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return not (285 <= angle <= 345)
    canvas.shape(arc, colour, box=box)
    canvas.shape(triangle((x0 + 11.5, 1.5), (x0 + 18.5, 3.5), (x0 + 14.0, 8.5)), colour, box=box)


def folder_glyph(canvas, x0, colour, box):
    canvas.shape(lambda x, y: x0 + 3 <= x <= x0 + 9 and 4 <= y <= 7, colour, box=box)
    canvas.shape(frame_outline(x0 + 3, 6, x0 + 17, 16, 1.5), colour, box=box)


def small_gear_glyph(canvas, x0, colour, box):
    cx, cy = x0 + 10, 10

    def gear(x, y):
        r = math.hypot(x - cx, y - cy)
        if r < 2.0 or r > 6.6:
            return False
        if r <= 4.8:
            return True
        angle = math.atan2(y - cy, x - cx) % (math.pi / 3)
        return abs(angle - math.pi / 6) < 0.3
    canvas.shape(gear, colour, box=box)


def main():
    os.makedirs(OUT, exist_ok=True)
    background()
    logo()
    strip("btn_btnbg_dis_nor_hot_press.png", 74, 22, text_button)
    strip("btn_startbg_dis_nor_hot_press.png", 42, 42, round_button({
        "dis": ("#3e4453", "#2a3045"), "nor": ("#5fd3db", "#32b6c0"),
        "hot": ("#8ce6ec", "#45c8d2"), "press": ("#32b6c0", "#22868e")}))
    strip("btn_stopbg_dis_nor_hot_press.png", 42, 42, round_button({
        "dis": ("#3e4453", "#2a3045"), "nor": ("#e07a92", "#af5083"),
        "hot": ("#f09aae", "#c8609a"), "press": ("#af5083", "#7e3a5f")}))
    strip("btn_close_dis_nor_hot_press.png", 24, 24, title_button(close_glyph, "#af5083"))
    strip("btn_set_dis_nor_hot_press.png", 24, 24, title_button(gear_glyph))
    strip("btn_narrow_dis_nor_hot_press.png", 24, 24, title_button(minus_glyph))
    # The maximise strip keeps four frames like the others: the toolkit reads every strip so
    strip("btn_max_dis_nor.png", 24, 24, title_button(max_glyph))
    strip("btn_zoom_dis_nor_hot_press.png", 24, 24, title_button(zoom_glyph))
    # The task row's own buttons
    strip("btn_restart_dis_nor_hot_press.png", 20, 20, row_button(restart_glyph))
    strip("btn_file_dis_nor_hot_press.png", 20, 20, row_button(folder_glyph))
    strip("btn_main_set_dis_nor_hot_press.png", 20, 20, row_button(small_gear_glyph))


if __name__ == "__main__":
    main()
