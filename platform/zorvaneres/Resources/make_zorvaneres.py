#!/usr/bin/env python3
"""Draws the play page's pictures: the canvas bars, the output panel's buttons, the library and
pre-plan panels, their tiles and badges, the screen editor's and the warp and blend editor's
buttons, and the logo.

Run from this folder; writes the PNG files into control/, canvas/, dialog/, GroupNavi/,
mediaItem/, timeline/, project/, settingPanel/, menu/, monitoredit/, deforMerge/, public/ and
logo/. Strips hold four frames side by side: disabled, normal, hover, pressed. A checked strip
("sel…", "…2") draws its glyph in the accent colour.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'ui', 'toolkit', 'Resources'))
import make_pictures as mp  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'ui', 'mainwindow', 'chrome', 'Resources'))
import make_chrome  # noqa: E402

ACCENT = [(70, 110, 150, 255), (38, 135, 254, 255), (94, 166, 255, 255), (22, 102, 201, 255)]
GREEN = (0, 200, 160, 255)
RED = (236, 53, 53, 255)
KV = {'red': (228, 64, 64, 255), 'green': (46, 190, 96, 255), 'blue': (52, 120, 230, 255), 'yellow': (232, 196, 60, 255)}
BACKS = [(44, 45, 47, 255), (52, 54, 58, 255), (70, 74, 80, 255), (30, 32, 35, 255)]


def strip(path, fw, fh, glyph, checked=False, back=False):
    """Four frames; glyph(c, x, w, h, colour). A back plate keeps the button visible on any panel."""
    c = mp.Canvas(fw * 4, fh)
    for k in range(4):
        if back:
            c.round_rect(k * fw + 0.5, 0.5, fw - 1, fh - 1, min(4, fh / 4.0), BACKS[k])
        col = ACCENT[k] if checked else mp.SHADES[k]
        glyph(c, k * fw, fw, fh, col)
    c.png(path)


def single(path, w, h, draw):
    c = mp.Canvas(w, h)
    draw(c, w, h)
    c.png(path)


# Glyphs: (c, x, w, h, col) inside one frame starting at x

def g_play(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0

    def inside(px, py):
        lx = px - (cx - s * 0.2)
        return 1.0 if 0 <= lx <= s * 0.42 and abs(py - cy) <= (s * 0.42 - lx) * 0.62 else 0.0
    c.shape(int(x), 0, int(w), int(h), col, inside)


def g_pause(c, x, w, h, col):
    s = min(w, h)
    bw = max(2, int(s * 0.14))
    top, bh = int(h / 2.0 - s * 0.24), int(s * 0.48)
    c.rect(int(x + w / 2.0 - s * 0.18), top, bw, bh, col)
    c.rect(int(x + w / 2.0 + s * 0.18) - bw, top, bw, bh, col)


def g_stop(c, x, w, h, col):
    s = int(min(w, h) * 0.42)
    c.round_rect(x + (w - s) / 2.0, (h - s) / 2.0, s, s, 1.5, col)


def g_volume(mute):
    def g(c, x, w, h, col):
        s = min(w, h)
        ox = x + (w - s) / 2.0
        c.rect(int(ox + s * 0.14), int(h / 2.0 - s * 0.12), max(2, int(s * 0.16)), max(2, int(s * 0.26)), col)

        def inside(px, py):
            lx = px - (ox + s * 0.28)
            return 1.0 if 0 <= lx <= s * 0.22 and abs(py - h / 2.0) <= s * 0.12 + lx * 1.05 else 0.0
        c.shape(int(x), 0, int(w), int(h), col, inside)
        t = max(1.2, s / 12.0)
        if mute:
            c.line(ox + s * 0.62, h / 2.0 - s * 0.14, ox + s * 0.88, h / 2.0 + s * 0.14, t, col)
            c.line(ox + s * 0.88, h / 2.0 - s * 0.14, ox + s * 0.62, h / 2.0 + s * 0.14, t, col)
        else:
            c.line(ox + s * 0.64, h / 2.0 - s * 0.12, ox + s * 0.64, h / 2.0 + s * 0.12, t, col)
            c.line(ox + s * 0.8, h / 2.0 - s * 0.24, ox + s * 0.8, h / 2.0 + s * 0.24, t, col)
    return g


def g_screen_box(c, x, w, h, col, fill=None):
    """A screen outline on a stand; returns the inner box."""
    m = max(2, int(min(w, h) * 0.18))
    bw, bh = w - 2 * m, int((h - 2 * m) * 0.8)
    top = m
    t = max(1, int(min(w, h) / 14))
    if fill:
        c.rect(x + m, top, bw, bh, fill)
    c.rect(x + m, top, bw, t, col)
    c.rect(x + m, top + bh - t, bw, t, col)
    c.rect(x + m, top, t, bh, col)
    c.rect(x + m + bw - t, top, t, bh, col)
    c.rect(int(x + w / 2.0 - w * 0.12), top + bh + 1, int(w * 0.24), t, col)
    return x + m, top, bw, bh


def g_black(on):
    def g(c, x, w, h, col):
        bx, by, bw, bh = g_screen_box(c, x, w, h, col, fill=(0, 0, 0, 255) if on else None)
        c.line(bx + 2, by + 2, bx + bw - 2, by + bh - 2, max(1.2, min(w, h) / 14.0), col)
    return g


def g_screens(c, x, w, h, col):
    # Two screens side by side: the screen manager
    t = max(1, int(min(w, h) / 12))
    for k, (ox, oy) in enumerate(((0.14, 0.18), (0.46, 0.36))):
        bx, by, bw, bh = int(x + w * ox), int(h * oy), int(w * 0.4), int(h * 0.42)
        c.rect(bx, by, bw, t, col)
        c.rect(bx, by + bh - t, bw, t, col)
        c.rect(bx, by, t, bh, col)
        c.rect(bx + bw - t, by, t, bh, col)


def g_kv(colour, bound):
    def g(c, x, w, h, col):
        r = min(w, h) * 0.36
        dim = col[0] < 150  # the disabled frame
        tint = tuple(int(v * (0.45 if dim else 1.0)) for v in colour[:3]) + (255,)
        if bound:
            c.disc(x + w / 2.0, h / 2.0, r, tint)
            c.ring(x + w / 2.0, h / 2.0, r, 1.5, col)
        else:
            c.ring(x + w / 2.0, h / 2.0, r, 2, tint)
    return g


def g_keep(c, x, w, h, col):
    # Keep progress: play mark with a bar before it
    g_play(c, x + w * 0.08, w, h, col)
    c.rect(int(x + w * 0.3), int(h * 0.25), 2, int(h * 0.5), col)


def g_preplan_mode(c, x, w, h, col):
    for k in range(3):
        c.rect(int(x + w * 0.25), int(h * (0.28 + k * 0.18)), int(w * 0.5), 2, col)


def g_mode(pre, checked):
    def g(c, x, w, h, col):
        bx, by, bw, bh = g_screen_box(c, x, w, h, col)
        if pre:
            c.line(bx + bw * 0.25, by + bh * 0.75, bx + bw * 0.75, by + bh * 0.25, 1.5, col)
        else:
            c.disc(bx + bw / 2.0, by + bh / 2.0, min(bw, bh) * 0.22, col)
    return g


def g_switch(c, x, w, h, col):
    make_chrome.g_transfer(c, x, w, h, col)


def g_circle(big):
    def g(c, x, w, h, col):
        r = min(w, h) * (0.36 if big else 0.2)
        c.disc(x + w / 2.0, h / 2.0, r, col)
    return g


def g_picture(c, x, w, h, col):
    t = max(1, int(min(w, h) / 12))
    m = int(min(w, h) * 0.18)
    c.rect(x + m, m, w - 2 * m, t, col)
    c.rect(x + m, h - m - t, w - 2 * m, t, col)
    c.rect(x + m, m, t, h - 2 * m, col)
    c.rect(x + w - m - t, m, t, h - 2 * m, col)

    def hill(px, py):
        lx = px - x - m
        return 1.0 if m + (h - 2 * m) * 0.45 + abs(lx - (w - 2 * m) * 0.4) * 0.7 <= py <= h - m else 0.0
    c.shape(x + m, m, w - 2 * m, h - 2 * m, col, hill)
    c.disc(x + w * 0.66, h * 0.36, min(w, h) * 0.07, col)


def g_save_picture(c, x, w, h, col):
    g_picture(c, x, w, h, col)


def g_plus(c, x, w, h, col):
    s = min(w, h)
    t = max(2, int(s / 9))
    c.rect(int(x + w / 2.0 - s * 0.28), int(h / 2.0 - t / 2.0), int(s * 0.56), t, col)
    c.rect(int(x + w / 2.0 - t / 2.0), int(h / 2.0 - s * 0.28), t, int(s * 0.56), col)


def g_minus(c, x, w, h, col):
    s = min(w, h)
    t = max(2, int(s / 9))
    c.rect(int(x + w / 2.0 - s * 0.28), int(h / 2.0 - t / 2.0), int(s * 0.56), t, col)


def g_folder(plus=False):
    def g(c, x, w, h, col):
        s = min(w, h)
        ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
        c.round_rect(ox + s * 0.14, oy + s * 0.3, s * 0.72, s * 0.5, 1.5, col)
        c.round_rect(ox + s * 0.14, oy + s * 0.22, s * 0.3, s * 0.14, 1.0, col)
        if plus:
            t = max(2, int(s / 11))
            c.rect(int(ox + s * 0.38), int(oy + s * 0.54 - t / 2.0), int(s * 0.24), t, (30, 30, 32, 255))
            c.rect(int(ox + s * 0.5 - t / 2.0), int(oy + s * 0.42), t, int(s * 0.24), (30, 30, 32, 255))
    return g


def g_trash(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.rect(int(ox + s * 0.22), int(oy + s * 0.24), int(s * 0.56), max(1, int(s / 12)), col)
    c.rect(int(ox + s * 0.4), int(oy + s * 0.16), int(s * 0.2), max(1, int(s / 12)), col)
    c.round_rect(ox + s * 0.3, oy + s * 0.34, s * 0.4, s * 0.5, 1.0, col)


def g_close(c, x, w, h, col):
    s = min(w, h)
    m = s * 0.3
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.line(ox + m, oy + m, ox + s - m, oy + s - m, max(1.5, s / 10.0), col)
    c.line(ox + s - m, oy + m, ox + m, oy + s - m, max(1.5, s / 10.0), col)


def g_chevron(direction):
    def g(c, x, w, h, col):
        s = min(w, h)
        cx, cy, d, t = x + w / 2.0, h / 2.0, s * 0.2, max(1.5, s / 10.0)
        if direction == 'up':
            c.line(cx - d, cy + d / 2, cx, cy - d / 2, t, col)
            c.line(cx, cy - d / 2, cx + d, cy + d / 2, t, col)
        elif direction == 'down':
            c.line(cx - d, cy - d / 2, cx, cy + d / 2, t, col)
            c.line(cx, cy + d / 2, cx + d, cy - d / 2, t, col)
        elif direction == 'left':
            c.line(cx + d / 2, cy - d, cx - d / 2, cy, t, col)
            c.line(cx - d / 2, cy, cx + d / 2, cy + d, t, col)
        else:
            c.line(cx - d / 2, cy - d, cx + d / 2, cy, t, col)
            c.line(cx + d / 2, cy, cx - d / 2, cy + d, t, col)
    return g


def g_label_add(c, x, w, h, col):
    # A plate with a plus at its left; the button's text is drawn over the rest
    c.round_rect(x + 4.5, 3.5, w - 9, h - 7, 3, (58, 60, 64, 255) if col[0] > 150 else (44, 45, 47, 255))
    c.rect(int(x + 14), int(h / 2.0 - 1), 10, 2, col)
    c.rect(int(x + 18), int(h / 2.0 - 5), 2, 10, col)


def g_grid(c, x, w, h, col):
    s = min(w, h)
    ox, oy, q = x + (w - s) / 2.0 + s * 0.2, (h - s) / 2.0 + s * 0.2, s * 0.26
    for i in range(2):
        for j in range(2):
            c.rect(int(ox + i * (q + s * 0.08)), int(oy + j * (q + s * 0.08)), int(q), int(q), col)


def g_lines(c, x, w, h, col):
    s = min(w, h)
    for k in range(3):
        c.rect(int(x + w / 2.0 - s * 0.3), int(h / 2.0 - s * 0.24 + k * s * 0.22), int(s * 0.6), max(1, int(s / 10)), col)


def g_add_preplan(c, x, w, h, col):
    g_lines(c, x - w * 0.1, w, h, col)
    g_plus(c, x + w * 0.22, int(w * 0.6), h, col)


def g_film(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.round_rect(ox + s * 0.12, oy + s * 0.24, s * 0.76, s * 0.52, 1.5, col)
    for k in range(3):
        c.rect(int(ox + s * (0.2 + k * 0.24)), int(oy + s * 0.3), max(1, int(s * 0.1)), max(1, int(s * 0.08)), (30, 30, 32, 255))
        c.rect(int(ox + s * (0.2 + k * 0.24)), int(oy + s * 0.62), max(1, int(s * 0.1)), max(1, int(s * 0.08)), (30, 30, 32, 255))


def g_note(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.disc(ox + s * 0.36, oy + s * 0.7, s * 0.14, col)
    c.rect(int(ox + s * 0.46), int(oy + s * 0.18), max(1, int(s * 0.08)), int(s * 0.54), col)
    c.line(ox + s * 0.5, oy + s * 0.2, ox + s * 0.76, oy + s * 0.32, max(1.2, s * 0.08), col)


def g_text(c, x, w, h, col):
    s = min(w, h)
    ox, oy, t = x + (w - s) / 2.0, (h - s) / 2.0, max(1, int(s * 0.1))
    c.rect(int(ox + s * 0.2), int(oy + s * 0.2), int(s * 0.6), t, col)
    c.rect(int(ox + s * 0.5 - t / 2.0), int(oy + s * 0.2), t, int(s * 0.6), col)


def g_crop(c, x, w, h, col):
    s = min(w, h)
    ox, oy, t = x + (w - s) / 2.0, (h - s) / 2.0, max(1, int(s * 0.09))
    c.rect(int(ox + s * 0.3), int(oy + s * 0.12), t, int(s * 0.58), col)
    c.rect(int(ox + s * 0.3), int(oy + s * 0.66), int(s * 0.58), t, col)
    c.rect(int(ox + s * 0.12), int(oy + s * 0.3), int(s * 0.58), t, col)
    c.rect(int(ox + s * 0.66), int(oy + s * 0.3), t, int(s * 0.58), col)


def g_office(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.round_rect(ox + s * 0.22, oy + s * 0.14, s * 0.56, s * 0.72, 1.0, col)
    for k in range(3):
        c.rect(int(ox + s * 0.32), int(oy + s * (0.3 + k * 0.16)), int(s * 0.36), max(1, int(s * 0.07)), (30, 30, 32, 255))


def g_network(c, x, w, h, col):
    s = min(w, h)
    cx, cy, t = x + w / 2.0, h / 2.0, max(1.2, s * 0.08)
    c.ring(cx, cy, s * 0.34, t, col)
    c.line(cx - s * 0.34, cy, cx + s * 0.34, cy, t, col)
    c.line(cx, cy - s * 0.34, cx, cy + s * 0.34, t, col)


def g_browser(c, x, w, h, col):
    s = min(w, h)
    ox, oy, t = x + (w - s) / 2.0, (h - s) / 2.0, max(1, int(s * 0.08))
    c.rect(int(ox + s * 0.14), int(oy + s * 0.2), int(s * 0.72), int(s * 0.16), col)
    c.rect(int(ox + s * 0.14), int(oy + s * 0.2), t, int(s * 0.6), col)
    c.rect(int(ox + s * 0.86) - t, int(oy + s * 0.2), t, int(s * 0.6), col)
    c.rect(int(ox + s * 0.14), int(oy + s * 0.8) - t, int(s * 0.72), t, col)


def g_camera(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.round_rect(ox + s * 0.12, oy + s * 0.3, s * 0.5, s * 0.4, 1.0, col)

    def inside(px, py):
        lx = px - (ox + s * 0.62)
        return 1.0 if 0 <= lx <= s * 0.26 and abs(py - (oy + s * 0.5)) <= s * 0.06 + lx * 0.6 else 0.0
    c.shape(int(x), 0, int(w), int(h), col, inside)


def g_all(c, x, w, h, col):
    s = min(w, h)
    ox, oy, q = x + (w - s) / 2.0 + s * 0.18, (h - s) / 2.0 + s * 0.18, s * 0.28
    for i in range(2):
        for j in range(2):
            c.disc(ox + q / 2 + i * (q + s * 0.08), oy + q / 2 + j * (q + s * 0.08), q / 2, col)


def g_magic(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.line(ox + s * 0.22, oy + s * 0.78, ox + s * 0.62, oy + s * 0.38, max(1.5, s * 0.1), col)
    for dx, dy in ((0.72, 0.2), (0.82, 0.4), (0.6, 0.14)):
        c.disc(ox + s * dx, oy + s * dy, s * 0.05, col)


def g_convert(c, x, w, h, col):
    g_switch(c, x, w, h, col)


def g_pencil(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.line(ox + s * 0.26, oy + s * 0.74, ox + s * 0.72, oy + s * 0.28, max(1.5, s * 0.14), col)
    c.disc(ox + s * 0.24, oy + s * 0.76, s * 0.05, col)


def g_heart(filled):
    def g(c, x, w, h, col):
        s = min(w, h)
        cx, cy = x + w / 2.0, h / 2.0

        def inside(px, py):
            u, v = (px - cx) / (s * 0.32), -(py - cy) / (s * 0.32) + 0.2
            return 1.0 if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 else 0.0
        c.shape(int(x), 0, int(w), int(h), col, inside)
        if not filled:
            def hole(px, py):
                u, v = (px - cx) / (s * 0.2), -(py - cy) / (s * 0.2) + 0.25
                return 1.0 if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 else 0.0
            c.shape(int(x), 0, int(w), int(h), (30, 30, 32, 255), hole)
    return g


def g_push(up):
    def g(c, x, w, h, col):
        g_chevron('up' if up else 'down')(c, x, w, h, col)
        s = min(w, h)
        c.rect(int(x + w / 2.0 - s * 0.22), int(h * (0.24 if up else 0.72)), int(s * 0.44), max(1, int(s / 10)), col)
    return g


def g_rewind(c, x, w, h, col):
    s = min(w, h)
    c.rect(int(x + w / 2.0 - s * 0.24), int(h / 2.0 - s * 0.2), max(2, int(s * 0.1)), int(s * 0.4), col)

    def inside(px, py):
        lx = (x + w / 2.0 + s * 0.24) - px
        return 1.0 if 0 <= lx <= s * 0.34 and abs(py - h / 2.0) <= (s * 0.34 - lx) * 0.6 else 0.0
    c.shape(int(x), 0, int(w), int(h), col, inside)


def g_insert(c, x, w, h, col):
    g_play(c, x - w * 0.1, w, h, col)
    g_plus(c, x + w * 0.22, int(w * 0.5), h, col)


def g_call(c, x, w, h, col):
    g_play(c, x, w, h, col)


def g_keyboard(c, x, w, h, col):
    c.round_rect(x + 1, 1, w - 2, h - 2, 2, (0, 0, 0, 150))
    for k in range(3):
        c.rect(int(x + w * (0.2 + k * 0.22)), int(h * 0.35), max(1, int(w * 0.14)), max(1, int(h * 0.3)), col)


def g_model(open_):
    def g(c, x, w, h, col):
        g_chevron('down' if open_ else 'right')(c, x, w, h, col)
    return g


def g_undo_call(c, x, w, h, col):
    g_close(c, x, w, h, col)


def g_no_insert(c, x, w, h, col):
    g_insert(c, x, w, h, col)
    c.line(x + w * 0.2, h * 0.8, x + w * 0.8, h * 0.2, 1.5, RED)


def g_canvas_fill(c, x, w, h, col):
    t = 2
    m = int(w * 0.22)
    for (a, b, cc, d) in ((m, m, w - 2 * m, t), (m, h - m - t, w - 2 * m, t), (m, m, t, h - 2 * m), (w - m - t, m, t, h - 2 * m)):
        c.rect(x + a, b, cc, d, col)
    c.rect(x + m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, col)


def g_hand(c, x, w, h, col):
    # Four arrows: move the canvas
    cx, cy, d = x + w / 2.0, h / 2.0, w * 0.28
    c.line(cx - d, cy, cx + d, cy, 2, col)
    c.line(cx, cy - d, cx, cy + d, 2, col)
    for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tx, ty = cx + sx * d, cy + sy * d
        c.line(tx, ty, tx - sx * 4 - sy * 3, ty - sy * 4 - sx * 3, 2, col)
        c.line(tx, ty, tx - sx * 4 + sy * 3, ty - sy * 4 + sx * 3, 2, col)


def g_upload(c, x, w, h, col):
    g_chevron('up')(c, x, h, h, col)


def g_refresh(c, x, w, h, col):
    s = min(w, h)
    c.ring(x + w / 2.0, h / 2.0, s * 0.3, max(1.5, s * 0.09), col)
    c.rect(int(x + w / 2.0 + s * 0.08), int(h / 2.0 - s * 0.36), int(s * 0.28), int(s * 0.24), (0, 0, 0, 0))
    c.line(x + w / 2.0 + s * 0.1, h / 2.0 - s * 0.3, x + w / 2.0 + s * 0.3, h / 2.0 - s * 0.22, max(1.5, s * 0.09), col)


def g_nothing(c, x, w, h, col):
    pass


def g_clock(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0
    c.ring(cx, cy, s * 0.38, max(1.2, s / 10.0), col)
    c.line(cx, cy, cx, cy - s * 0.24, max(1.2, s / 12.0), col)
    c.line(cx, cy, cx + s * 0.18, cy + s * 0.06, max(1.2, s / 12.0), col)


def g_tick(c, x, w, h, col):
    s = min(w, h)
    t = max(1.5, s / 8.0)
    c.line(x + s * 0.2, h * 0.52, x + s * 0.42, h * 0.74, t, col)
    c.line(x + s * 0.42, h * 0.74, x + s * 0.82, h * 0.28, t, col)


def g_dropper(c, x, w, h, col):
    s = min(w, h)
    # The bulb at the top right, the glass down to the tip at the bottom left
    c.disc(x + s * 0.72, s * 0.28, s * 0.16, col)
    c.line(x + s * 0.62, s * 0.38, x + s * 0.22, s * 0.78, max(1.6, s / 7.0), col)
    c.disc(x + s * 0.18, s * 0.82, max(1.0, s / 14.0), col)



# The warp and blend editor's and the screen editor's glyphs

def g_points(vertical, op):
    """Three control points on a grid line, with a plus, a minus or (op 'x') a cross at the corner."""
    def g(c, x, w, h, col):
        s = min(w, h)
        ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
        t = max(1.0, s / 14.0)
        for k in range(3):
            a = s * (0.18 + k * 0.26)
            if vertical:
                c.disc(ox + s * 0.36, oy + a + s * 0.06, s * 0.08, col)
            else:
                c.disc(ox + a + s * 0.06, oy + s * 0.64, s * 0.08, col)
        if vertical:
            c.line(ox + s * 0.36, oy + s * 0.14, ox + s * 0.36, oy + s * 0.86, t, col)
        else:
            c.line(ox + s * 0.14, oy + s * 0.64, ox + s * 0.86, oy + s * 0.64, t, col)
        bx, by, q, tt = ox + s * 0.62, oy + s * 0.08, s * 0.3, max(1.2, s / 10.0)
        if op in ('+', '-'):
            c.line(bx, by + q / 2, bx + q, by + q / 2, tt, col)
        if op == '+':
            c.line(bx + q / 2, by, bx + q / 2, by + q, tt, col)
    return g


def g_points_clear(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    for i in range(3):
        for j in range(3):
            c.disc(ox + s * (0.2 + i * 0.22), oy + s * (0.3 + j * 0.22), s * 0.06, col)
    t = max(1.2, s / 10.0)
    c.line(ox + s * 0.62, oy + s * 0.08, ox + s * 0.9, oy + s * 0.36, t, RED if col[3] and col[0] > 150 else col)
    c.line(ox + s * 0.9, oy + s * 0.08, ox + s * 0.62, oy + s * 0.36, t, RED if col[3] and col[0] > 150 else col)


def g_move(c, x, w, h, col):
    # A cross with four small heads: move a region
    s = min(w, h)
    cx, cy, d, t, a = x + w / 2.0, h / 2.0, s * 0.36, max(1.2, s / 10.0), s * 0.14
    c.line(cx - d, cy, cx + d, cy, t, col)
    c.line(cx, cy - d, cx, cy + d, t, col)
    for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tx, ty = cx + sx * d, cy + sy * d
        c.line(tx, ty, tx - sx * a - sy * a, ty - sy * a - sx * a, t, col)
        c.line(tx, ty, tx - sx * a + sy * a, ty - sy * a + sx * a, t, col)


def g_zoom(c, x, w, h, col):
    # A two-headed arrow along the diagonal: scale a region
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    t = max(1.2, s / 10.0)
    a, b = s * 0.2, s * 0.8
    c.line(ox + a, oy + b, ox + b, oy + a, t, col)
    for (px, py, dx, dy) in ((ox + b, oy + a, -1, 1), (ox + a, oy + b, 1, -1)):
        c.line(px, py, px + dx * s * 0.3, py, t, col)
        c.line(px, py, px, py + dy * s * 0.3, t, col)


def g_rotate(c, x, w, h, col):
    s = min(w, h)
    cx, cy, t = x + w / 2.0, h / 2.0, max(1.2, s / 10.0)
    c.ring(cx, cy, s * 0.32, t, col)
    # An opening at the top right with the arrow's head on it
    c.rect(int(cx), int(cy - s * 0.42), int(s * 0.44), int(s * 0.3), (0, 0, 0, 0))
    for px in range(int(cx), int(cx + s * 0.44) + 1):
        for py in range(int(cy - s * 0.42), int(cy - s * 0.12) + 1):
            if 0 <= px < c.w and 0 <= py < c.h and px < x + w:
                c.px[py * c.w + px] = [0, 0, 0, 0]
    c.line(cx, cy - s * 0.32, cx + s * 0.14, cy - s * 0.44, t, col)
    c.line(cx, cy - s * 0.32, cx + s * 0.14, cy - s * 0.2, t, col)


def g_curve(c, x, w, h, col):
    # A blend curve in its box: rising slowly, then steeply
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    t = max(1.0, s / 14.0)
    c.line(ox + s * 0.12, oy + s * 0.88, ox + s * 0.88, oy + s * 0.88, t, col)
    c.line(ox + s * 0.12, oy + s * 0.12, ox + s * 0.12, oy + s * 0.88, t, col)
    pts = []
    for k in range(9):
        u = k / 8.0
        v = u ** 2.6
        pts.append((ox + s * (0.14 + 0.72 * u), oy + s * (0.86 - 0.72 * v)))
    for (a, b) in zip(pts, pts[1:]):
        c.line(a[0], a[1], b[0], b[1], max(1.2, s / 10.0), col)


def g_transfer_arrow(into):
    """A tray with an arrow going into it (import) or out of it (export)."""
    def g(c, x, w, h, col):
        s = min(w, h)
        ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
        t = max(1.2, s / 10.0)
        c.line(ox + s * 0.14, oy + s * 0.62, ox + s * 0.14, oy + s * 0.86, t, col)
        c.line(ox + s * 0.14, oy + s * 0.86, ox + s * 0.86, oy + s * 0.86, t, col)
        c.line(ox + s * 0.86, oy + s * 0.86, ox + s * 0.86, oy + s * 0.62, t, col)
        cx = ox + s / 2.0
        c.line(cx, oy + s * 0.1, cx, oy + s * 0.66, t, col)
        tip = oy + s * (0.68 if into else 0.1)
        d = -1 if into else 1
        c.line(cx, tip, cx - s * 0.2, tip + d * s * 0.2, t, col)
        c.line(cx, tip, cx + s * 0.2, tip + d * s * 0.2, t, col)
    return g


def g_channel(colour, checked):
    """A channel of the blend curves: a disc of its colour (all channels: the three together)."""
    def g(c, x, w, h, col):
        s = min(w, h)
        cx, cy = x + w / 2.0, h / 2.0
        dim = col[0] < 150 and not checked
        k = 0.45 if dim else 1.0
        if colour is None:
            for (dx, dy, tint) in ((0, -0.12, (228, 64, 64)), (-0.11, 0.08, (46, 190, 96)), (0.11, 0.08, (52, 120, 230))):
                c.disc(cx + dx * s, cy + dy * s, s * 0.17, tuple(int(v * k) for v in tint) + (255,))
        else:
            c.disc(cx, cy, s * 0.24, tuple(int(v * k) for v in colour) + (255,))
        if checked:
            c.ring(cx, cy, s * 0.44, max(1.5, s / 12.0), ACCENT[1])
        else:
            c.ring(cx, cy, s * 0.44, 1.0, col)
    return g












def projector_pictures(out):
    """The warp and blend editor and its curve page (the screen editor's pictures: window_pictures)."""
    me = 'monitoredit'
    for name, vertical, op in (('addhpoint', False, '+'), ('deletehpoint', False, '-'),
                               ('addvpoint', True, '+'), ('deletevpoint', True, '-')):
        strip(out(me, 'btn_%s_dis_nor_hot_pre.png' % name), 22, 22, g_points(vertical, op))
    strip(out(me, 'btn_deleteallpoint_dis_nor_hot_pre.png'), 22, 22, g_points_clear)
    for name, glyph in (('mergemove', g_move), ('mergezoom', g_zoom), ('mergerotate', g_rotate)):
        strip(out(me, 'btn_%s_dis_nor_hot_pre.png' % name), 18, 18, glyph)
        strip(out(me, 'btn_sel%s_dis_nor_hot_pre.png' % name), 18, 18, glyph, checked=True)
    strip(out(me, 'btn_curve_dis_nor_hot_pre.png'), 18, 18, g_curve)
    dm = 'deforMerge'
    strip(out(dm, 'btn_daoru_dis_nor_hot_pre.png'), 18, 18, g_transfer_arrow(True))
    strip(out(dm, 'btn_daochu_dis_nor_hot_pre.png'), 18, 18, g_transfer_arrow(False))
    for name, colour in (('all', None), ('r', (228, 64, 64)), ('g', (46, 190, 96)), ('b', (52, 120, 230))):
        strip(out(dm, 'btn_rgb%s_dis_nor_hot_pre.png' % name), 24, 24, g_channel(colour, False))
        strip(out(dm, 'btn_selrgb%s_dis_nor_hot_pre.png' % name), 24, 24, g_channel(colour, True), checked=True)


def badge(path, w, h, fill, ring=None):
    c = mp.Canvas(w, h)
    c.round_rect(0.5, 0.5, w - 1, h - 1, h / 2.0 - 1, fill)
    if ring:
        c.round_rect(0.5, 0.5, w - 1, h - 1, h / 2.0 - 1, ring)
        c.round_rect(1.5, 1.5, w - 3, h - 3, h / 2.0 - 2, fill)
    c.png(path)


def kv_dot(path, colour):
    c = mp.Canvas(22, 16)
    c.disc(11, 8, 6, colour)
    c.ring(11, 8, 6, 1.2, (255, 255, 255, 200))
    c.png(path)


def corner_mark(path, w, h, fill, glyph):
    c = mp.Canvas(w, h)
    c.round_rect(0.5, 0.5, w - 1, h - 1, 3, fill)
    glyph(c, 0, w, h, (255, 255, 255, 255))
    c.png(path)


# A stroke font for the logo: each letter a list of segments on a 4 x 6 grid
LETTERS = {
    'Z': [(0, 0, 4, 0), (4, 0, 0, 6), (0, 6, 4, 6)],
    'O': [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0)],
    'R': [(0, 6, 0, 0), (0, 0, 4, 0), (4, 0, 4, 3), (4, 3, 0, 3), (1.5, 3, 4, 6)],
    'V': [(0, 0, 2, 6), (2, 6, 4, 0)],
    'A': [(0, 6, 2, 0), (2, 0, 4, 6), (0.8, 3.8, 3.2, 3.8)],
    'N': [(0, 6, 0, 0), (0, 0, 4, 6), (4, 6, 4, 0)],
    'E': [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (0, 3, 3, 3)],
    'X': [(0, 0, 4, 6), (4, 0, 0, 6)],
    '0': [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0)],
    '1': [(2, 0, 2, 6), (1, 1, 2, 0), (1, 6, 3, 6)],
    '2': [(0, 0, 4, 0), (4, 0, 4, 3), (4, 3, 0, 3), (0, 3, 0, 6), (0, 6, 4, 6)],
    '3': [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (1, 3, 4, 3)],
    '4': [(0, 0, 0, 3), (0, 3, 4, 3), (4, 0, 4, 6)],
    '5': [(4, 0, 0, 0), (0, 0, 0, 3), (0, 3, 4, 3), (4, 3, 4, 6), (4, 6, 0, 6)],
    '6': [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (4, 6, 4, 3), (4, 3, 0, 3)],
    '7': [(0, 0, 4, 0), (4, 0, 1.5, 6)],
    '8': [(0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6), (0, 6, 0, 0), (0, 3, 4, 3)],
    '9': [(4, 3, 0, 3), (0, 3, 0, 0), (0, 0, 4, 0), (4, 0, 4, 6), (4, 6, 0, 6)],
    ' ': [],
}


def word(c, text, x, y, unit, t, col):
    for ch in text:
        for (x1, y1, x2, y2) in LETTERS[ch]:
            c.line(x + x1 * unit, y + y1 * unit, x + x2 * unit, y + y2 * unit, t, col)
        x += (6 if ch != ' ' else 4) * unit
    return x


def logo(path, w, h):
    # A play mark, then the product name, opaque on the title bar's colour
    c = mp.Canvas(w, h, (43, 42, 42, 255))
    s = h
    c.round_rect(2, 2, s - 4, s - 4, s * 0.2, (38, 135, 254, 255))
    g_play(c, 2, s - 4, s - 4, (255, 255, 255, 255))
    unit = h / 10.0
    word(c, 'ZORVANE VOX', s + unit * 1.2, h / 2.0 - unit * 3, unit, max(1.6, unit * 0.75), (236, 240, 244, 255))
    c.png(path)


# --- Main window, menus, overlays, type icons and the remaining library pictures ---------------

LIGHT = (214, 218, 224, 255)
SMALL = {
    'T': [(0, 0, 4, 0), (2, 0, 2, 6)],
    'E': [(4, 0, 0, 0), (0, 0, 0, 6), (0, 6, 4, 6), (0, 3, 3, 3)],
    'S': [(4, 0, 0, 0), (0, 0, 0, 3), (0, 3, 4, 3), (4, 3, 4, 6), (4, 6, 0, 6)],
}


def w_gear(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0
    for k in range(8):
        a = k * math.pi / 4
        c.line(cx + math.cos(a) * s * 0.2, cy + math.sin(a) * s * 0.2, cx + math.cos(a) * s * 0.42,
               cy + math.sin(a) * s * 0.42, max(1.6, s / 7.0), col)
    c.ring(cx, cy, s * 0.3, max(1.4, s / 8.0), col)


def w_magnifier(c, x, w, h, col):
    s = min(w, h)
    c.ring(x + s * 0.42, s * 0.42, s * 0.26, max(1.3, s / 9.0), col)
    c.line(x + s * 0.62, s * 0.62, x + s * 0.86, s * 0.86, max(1.6, s / 7.0), col)


def w_disk(arrow):
    def g(c, x, w, h, col):
        s = min(w, h)
        c.round_rect(x + s * 0.14, s * 0.14, s * 0.72, s * 0.72, 1.5, col)
        c.rect(int(x + s * 0.3), int(s * 0.14), max(2, int(s * 0.36)), max(2, int(s * 0.22)), (0, 0, 0, 200))
        if arrow:
            c.line(x + s * 0.5, s * 0.44, x + s * 0.5, s * 0.76, max(1.3, s / 10.0), (0, 0, 0, 220))
    return g


def w_box(c, x, w, h, col):
    s = min(w, h)
    c.round_rect(x + s * 0.12, s * 0.3, s * 0.76, s * 0.56, 1.5, col)
    c.rect(int(x + s * 0.12), int(s * 0.16), max(2, int(s * 0.76)), max(2, int(s * 0.12)), col)
    c.rect(int(x + s * 0.4), int(s * 0.42), max(2, int(s * 0.2)), max(1, int(s * 0.1)), (0, 0, 0, 200))


def w_plug(c, x, w, h, col):
    s = min(w, h)
    c.round_rect(x + s * 0.24, s * 0.3, s * 0.52, s * 0.36, 1.5, col)
    c.rect(int(x + s * 0.34), int(s * 0.12), max(1, int(s * 0.1)), max(2, int(s * 0.2)), col)
    c.rect(int(x + s * 0.58), int(s * 0.12), max(1, int(s * 0.1)), max(2, int(s * 0.2)), col)
    c.line(x + s * 0.5, s * 0.66, x + s * 0.5, s * 0.9, max(1.3, s / 9.0), col)


def w_lock(open_):
    def g(c, x, w, h, col):
        s = min(w, h)
        cx = x + w / 2.0
        c.round_rect(cx - s * 0.3, h / 2.0 - s * 0.04, s * 0.6, s * 0.42, s * 0.06, col)
        c.ring(cx + (s * 0.14 if open_ else 0), h / 2.0 - s * 0.12, s * 0.2, max(1.6, s / 12.0), col)
        c.rect(int(cx - s * 0.03), int(h / 2.0 + s * 0.08), max(2, int(s * 0.06)), max(2, int(s * 0.14)),
               (0, 0, 0, 220))
    return g


def w_star(points, inner):
    def g(c, x, w, h, col):
        s = min(w, h)
        cx, cy, r = x + w / 2.0, h / 2.0, s * 0.44
        pts = []
        for k in range(points * 2):
            a = -math.pi / 2 + k * math.pi / points
            rr = r if k % 2 == 0 else r * inner
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))

        def inside(px, py):
            hit = False
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[i - 1]
                if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                    hit = not hit
            return 1.0 if hit else 0.0
        c.shape(int(x), 0, int(w), int(h), col, inside)
    return g


def w_ellipse(c, x, w, h, col):
    cx, cy = x + w / 2.0, h / 2.0
    c.shape(int(x), 0, int(w), int(h), col,
            lambda px, py: 1.0 if ((px - cx) / (w * 0.44)) ** 2 + ((py - cy) / (h * 0.3)) ** 2 <= 1 else 0.0)


def w_heart_shape(c, x, w, h, col):
    g_heart(True)(c, x, w, h, col)


def w_flower(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        c.disc(cx + math.cos(a) * s * 0.22, cy + math.sin(a) * s * 0.22, s * 0.17, col)
    c.disc(cx, cy, s * 0.14, col)


def w_sun(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0
    c.disc(cx, cy, s * 0.2, col)
    for k in range(8):
        a = k * math.pi / 4
        c.line(cx + math.cos(a) * s * 0.3, cy + math.sin(a) * s * 0.3, cx + math.cos(a) * s * 0.42,
               cy + math.sin(a) * s * 0.42, max(1.4, s / 12.0), col)


def w_hourglass(c, x, w, h, col):
    s = min(w, h)
    cx = x + w / 2.0
    c.line(cx - s * 0.26, s * 0.14, cx + s * 0.26, s * 0.14, max(1.4, s / 10.0), col)
    c.line(cx - s * 0.26, s * 0.86, cx + s * 0.26, s * 0.86, max(1.4, s / 10.0), col)
    c.line(cx - s * 0.22, s * 0.16, cx + s * 0.22, s * 0.84, max(1.4, s / 10.0), col)
    c.line(cx + s * 0.22, s * 0.16, cx - s * 0.22, s * 0.84, max(1.4, s / 10.0), col)


def w_gift(c, x, w, h, col):
    s = min(w, h)
    c.round_rect(x + s * 0.16, s * 0.4, s * 0.68, s * 0.46, 1.5, col)
    c.rect(int(x + s * 0.12), int(s * 0.28), max(2, int(s * 0.76)), max(2, int(s * 0.12)), col)
    c.rect(int(x + s * 0.46), int(s * 0.28), max(1, int(s * 0.08)), max(2, int(s * 0.58)), (0, 0, 0, 200))
    c.ring(x + s * 0.4, s * 0.2, s * 0.09, max(1.2, s / 14.0), col)
    c.ring(x + s * 0.6, s * 0.2, s * 0.09, max(1.2, s / 14.0), col)


def w_arrow_in(c, x, w, h, col):
    g_push(False)(c, x, w, h, col)


def w_exit(c, x, w, h, col):
    s = min(w, h)
    c.ring(x + w / 2.0, h / 2.0, s * 0.34, max(1.4, s / 9.0), col)
    c.rect(int(x + w / 2.0 - s * 0.2), int(h / 2.0 - s * 0.5), max(2, int(s * 0.4)), max(2, int(s * 0.36)), (0, 0, 0, 0))
    c.line(x + w / 2.0, s * 0.08, x + w / 2.0, s * 0.5, max(1.4, s / 9.0), col)


def w_origin(c, x, w, h, col):
    make_chrome.g_origin(c, x, w, h, col)


def w_type(glyph, plate=(52, 56, 62, 255)):
    """A media kind's stand-in thumbnail: the kind's glyph on a plate."""
    def draw(c, w, h):
        c.round_rect(0.5, 0.5, w - 1, h - 1, 6, plate)
        glyph(c, int(w * 0.2), int(w * 0.6), h, LIGHT)
    return draw


def w_icon(glyph, col=LIGHT):
    return lambda c, w, h: glyph(c, 0, w, h, col)


def window_pictures(out):
    mn = 'menu'
    menu_icons = {
        'icon_xinjian.png': g_plus, 'icon_openfile.png': g_folder(False), 'icon_dakaizuijin.png': g_clock,
        'icon_baocun.png': w_disk(False), 'icon_lingcunwei.png': w_disk(True), 'icon_dabao.png': w_box,
        'icon_zidongbeifen.png': g_refresh, 'icon_tuichu.png': w_exit, 'icon_suofang.png': w_magnifier,
        'icon_fanhuiyuandian.png': w_origin, 'icon_gengxin.png': g_refresh, 'icon_setting.png': w_gear,
        'icon_shebeiliandong.png': g_network, 'icon_congduanguanli.png': g_screens,
        'icon_shebeimoshi.png': g_screen_box, 'icon_MIDI.png': g_keyboard, 'icon_DMX.png': g_grid,
        'icon_OSC.png': g_network, 'icon_omni.png': g_browser, 'icon_COM.png': w_plug, 'icon_zhongkong.png': g_hand,
        'icon_videosend.png': g_upload, 'icon_rtmp.png': g_camera, 'icon_daoru.png': w_arrow_in,
        'icon_tianjiawenjianjia.png': g_folder(True), 'icon_menuxuliezheng.png': g_film,
        'icon_NDI.png': g_network, 'icon_Spout.png': g_screens, 'icon_browser.png': g_browser,
        'icon_gengxinjiemu.png': g_refresh, 'icon_office.png': g_office, 'icon_playlist.png': g_lines,
        'icon_shanchu.png': g_trash, 'icon_tianjiabendipingmu.png': g_screen_box, 'icon_tianjiacaijika.png': g_camera,
        'icon_tianjiameitiziyuan.png': g_film, 'icon_tianjiawangluo.png': g_network, 'icon_tianjiawenben.png': g_text,
        'icon_tianjiazijiemu.png': g_add_preplan,
    }
    for name, glyph in menu_icons.items():
        single(out(mn, name), 16, 16, w_icon(glyph))
    single(out('toolbar', 'icon_dakaixsk.png'), 16, 16, w_icon(make_chrome.g_screen(True)))
    single(out('toolbar', 'icon_gbixsk.png'), 16, 16, w_icon(make_chrome.g_screen(False)))

    # End modes of a pre-plan (menus and tiles)
    pi = 'prePlanInfo'
    for name, glyph in (('btn_zanting_nor.png', g_pause), ('btn_zuihou_nor.png', g_stop),
                        ('btn_xiayige_nor.png', g_chevron('right')), ('btn_tiaozhuan_nor.png', g_push(True)),
                        ('btn_xunhuan_nor.png', g_refresh)):
        single(out(pi, name), 16, 16, w_icon(glyph))
    # A pre-plan entry's "continue" switch, as four-frame strips: off grey, on in the accent
    strip(out('dialog', 'btn_down_dis_nor_hot_pre.png'), 20, 20, g_chevron('down'))
    # The play-progress page: its timing modes (both, counting up, counting down), the dot between
    # times; a program's frame: no insert, play and pause
    sp = 'settingPanel'
    for name, glyph in (('alltime', g_clock), ('zhengjishi', g_chevron('up')), ('daojishi', g_chevron('down'))):
        tail = '_dis_nor_hot_pre.png' if name == 'daojishi' else '_dis_nor_hot_press.png'
        strip(out(sp, 'btn_%s%s' % (name, tail)), 24, 24, glyph)
        checked = 'btn_alltimesel' if name == 'alltime' else 'btn_sel' + name
        strip(out(sp, checked + tail), 24, 24, glyph, checked=True)
    single(out(sp, 'icon_dian.png'), 5, 8, lambda c, w, h: c.disc(2.5, 5, 1.6, LIGHT))
    strip(out(sp, 'btn_jinzhichabo_dis_nor_hot_pre.png'), 20, 20, g_no_insert)
    strip(out(sp, 'btn_bofang_dis_nor_hot_pre.png'), 20, 20, g_play)
    strip(out(sp, 'btn_jiemuzanting_dis_nor_hot_pre.png'), 20, 20, g_pause, checked=True)
    strip(out(pi, 'btn_noxu_dis_nor_hot_pre.png'), 20, 20, g_refresh)
    strip(out(pi, 'btn_selxul_dis_nor_hot_pre.png'), 20, 20, g_refresh, checked=True)

    # The lock overlay and the stand-by mask: a picture and the button strip under it
    def lock_back(c, w, h):
        # The disc the unlock button sits in, with a closed lock's shackle marks around it
        c.disc(w / 2.0, h / 2.0, 120, (0, 37, 68, 255))
        c.ring(w / 2.0, h / 2.0, 120, 4, (19, 120, 200, 255))
        c.ring(w / 2.0, h / 2.0, 100, 1.5, (19, 120, 200, 160))
    single(out('Zorvane', 'img_globallockingbg.png'), 376, 376, lock_back)
    strip(out('Zorvane', 'btn_globallock_dis_nor_hot_pre.png'), 80, 100,
          lambda c, x, w, h, col: w_lock(True)(c, x + 4, w - 8, h - 16, col))

    def standby_back(c, w, h):
        c.disc(w / 2.0, h / 2.0, 150, (0, 30, 56, 230))
        c.ring(w / 2.0, h / 2.0, 150, 4, (19, 187, 246, 255))
    single(out('dialog', 'icon_standbybg.png'), 376, 376, standby_back)
    strip(out('dialog', 'btn_standytomian_dis_nor_hot_pre.png'), 140, 118,
          lambda c, x, w, h, col: g_screens(c, x + 40, 60, 70, col), back=True)

    # The title bar's badge: "TEST" on a pill
    def test_badge(c, w, h):
        c.round_rect(0.5, 4.5, w - 1, h - 9, 6, (236, 120, 40, 255))
        x = 7.0
        for ch in 'TEST':
            for (x1, y1, x2, y2) in SMALL[ch]:
                c.line(x + x1 * 1.6, 9 + y1 * 1.8, x + x2 * 1.6, 9 + y2 * 1.8, 1.6, (255, 255, 255, 255))
            x += 9.0
    single(out('header', 'icon_test.png'), 49, 29, test_badge)

    # Media kinds: small list icons and the stand-in thumbnails of kinds without a picture
    mi = 'mediaItem'
    for name, glyph in (('icon_mv.png', g_film), ('icon_mp3.png', g_note), ('icon_jpg.png', g_picture),
                        ('icon_wangluoshipin.png', g_network), ('icon_yingui.png', g_note),
                        ('icon_zijiemu.png', g_add_preplan), ('iconSendBtn.png', g_upload), ('icon_txt.png', g_text)):
        single(out(mi, name), 16, 16, w_icon(glyph))
    single(out(mi, 'icon_fail_num.png'), 16, 16, lambda c, w, h: (c.disc(8, 8, 7, RED), c.line(8, 4, 8, 9, 2, LIGHT), c.disc(8, 12, 1.2, LIGHT)))
    kinds = {
        'icon_mp3_bokong.png': g_note, 'icon_jietusucaida.png': g_crop, 'icon_txt_bokong.png': g_text,
        'icon_caijika_bokong.png': g_camera, 'icon_ppt_bokong.png': g_office, 'icon_webvideo_bokong.png': g_network,
        'icon_zijiemu_bokong.png': g_add_preplan, 'icon_bofangliebiaoda.png': g_lines, 'icon_clockda2.png': g_clock,
        'icon_clockda.png': g_clock, 'icon_countdownda.png': w_hourglass, 'icon_countdownda2.png': w_hourglass,
        'icon_tableda.png': g_grid, 'icon_weatherda.png': w_sun, 'iconToolsNDIB.png': g_network,
        'icon_tools_choujiang.png': w_gift, 'icon_pingmu.png': g_screen_box, 'icon_huancaizi.png': g_text,
        'icon_boxBodyB.png': w_box, 'icon_SpoutNormalB.png': g_screens, 'icon_webset.png': g_browser,
    }
    for name, glyph in kinds.items():
        single(out(mi, name), 64, 64, w_type(glyph))
    single(out('GroupNavi', 'icon_morenshiping.png'), 64, 64, w_type(g_film))
    # Loading spinner of a tile: eight dots, one lit per frame
    palette = [(0, 0, 0), (70, 74, 80), (38, 135, 254), (255, 255, 255)]
    w = h = 32
    frames = []
    for f in range(8):
        px = [0] * (w * h)
        for k in range(8):
            a = k * math.pi / 4
            cx, cy = 16 + math.cos(a) * 11, 16 + math.sin(a) * 11
            for y in range(h):
                for x in range(w):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= 7:
                        px[y * w + x] = 2 if k == f else 1
        frames.append(px)
    mp.gif(out(mi, 'icon_load.gif'), frames, w, h, palette)

    # Group rows of the library: ten icons the rows take in turn, the first six in the order a
    # project makes its groups (media, tools, play lists, temporary, effects, programs)
    group_glyphs = [g_film, g_clock, g_lines, g_folder(False), g_magic, g_screens, g_office, g_network, g_browser,
                    g_all]
    for i, glyph in enumerate(group_glyphs, 1):
        single(out('GroupNavi', 'icon_%d.png' % i), 16, 16, w_icon(glyph))

    # Program library rows
    pj = 'project'
    strip(out(pj, 'btn_addfile_dis_nor_hover_press.png'), 24, 24, g_folder(True))
    strip(out(pj, 'btn_listaddyuan_dis_nor_hover_press.png'), 24, 24, g_add_preplan)
    strip(out(pj, 'btn_chabo_dis_nor_hot_pre.png'), 20, 16, g_insert)
    strip(out(pj, 'btn_jinzhichabo_dis_nor_hot_pre.png'), 20, 16, g_no_insert)
    strip(out(pj, 'btn_diaoyong_dis_nor_hot_pre.png'), 20, 16, g_call)
    strip(out(pj, 'btn_diaoyong2_dis_nor_hot_pre.png'), 20, 16, g_call, checked=True)
    strip(out(pj, 'btn_chexiaodiaoyong_dis_nor_hot_pre.png'), 20, 16, g_undo_call)
    single(out(pj, 'icon_shishi.png'), 16, 16, lambda c, w, h: c.disc(8, 8, 5, (228, 64, 64, 255)))
    single(out(pj, 'icon_yubian.png'), 16, 16, lambda c, w, h: c.disc(8, 8, 5, (46, 190, 96, 255)))
    single(out(pj, 'icon_yubianshishi.png'), 16, 16,
           lambda c, w, h: (c.disc(5, 8, 4, (46, 190, 96, 255)), c.disc(11, 8, 4, (228, 64, 64, 255))))

    # Prize draw and effect panels
    sp = 'settingPanel'
    strip(out(sp, 'btn_choujiang_dis_nor_hot_pre.png'), 50, 20, g_nothing, back=True)
    strip(out(sp, 'btn_choujiangbtn_dis_nor_hot_pre.png'), 72, 24, g_nothing, back=True)
    strip(out(sp, 'btn_selchoujiang_dis_nor_hot_pre.png'), 72, 24, g_nothing, checked=True, back=True)
    strip(out(sp, 'btn_tingzhibtn_dis_nor_hot_pre.png'), 72, 24, g_nothing, back=True)
    strip(out(sp, 'btn_export_dis_nor_hot_press.png'), 20, 20, g_upload)
    strip(out(sp, 'btn_openfile_dis_nor_hot_pre.png'), 16, 16, g_chevron('down'))
    strip(out(sp, 'btn_closefile_dis_nor_hot_pre.png'), 16, 16, g_chevron('right'))
    strip(out(sp, 'btn_revert_dis_nor_hot_press.png'), 16, 16, g_refresh)
    strip(out(sp, 'btn_clear_dis_nor_hot_pre.png'), 16, 16, g_trash)
    strip(out(sp, 'btn_openshijie_dis_nor_hot_pre.png'), 16, 16, g_clock)
    strip(out(sp, 'btn_selopenshijie_dis_nor_hot_pre.png'), 16, 16, g_clock, checked=True)
    shapes = {'icon_hua.png': w_flower, 'icon_lengxin.png': w_star(2, 0.58), 'icon_sanxiaoxin.png': w_star(3, 0.5),
              'icon_liubianxin.png': w_star(6, 0.87), 'icon_tuoyuan.png': w_ellipse, 'icon_wujiaoxin.png': w_star(5, 0.42),
              'icon_xinxing.png': w_heart_shape, 'icon_yuan.png': lambda c, x, w, h, col: c.disc(x + w / 2.0, h / 2.0, min(w, h) * 0.42, col),
              'icon_yuanjiao.png': lambda c, x, w, h, col: c.round_rect(x + 1.5, h * 0.2, w - 3, h * 0.6, 3, col)}
    for name, glyph in shapes.items():
        single(out(sp, name), 16, 16, w_icon(glyph))
    single(out('subtitledialog', 'FColor.png'), 16, 16,
           lambda c, w, h: (g_text(c, 0, w, h - 3, LIGHT), c.rect(1, 13, 14, 3, (228, 64, 64, 255))))
    single(out('centerControl', 'icon_control_name.png'), 16, 16, w_icon(g_hand))

    # Tree branches of the library list: folded and unfolded
    single(out('GroupNavi', 'btn_closefile1.png'), 12, 12, w_icon(g_chevron('right')))
    single(out('GroupNavi', 'btn_openfile3.png'), 12, 12, w_icon(g_chevron('down')))

    # A switch as a check box: off grey, on in the accent with the knob at the right
    def switch(on):
        def draw(c, w, h):
            c.round_rect(0.5, 0.5, w - 1, h - 1, h / 2.0 - 0.5, ACCENT[1] if on else (90, 94, 100, 255))
            c.disc(w - h / 2.0 if on else h / 2.0, h / 2.0, h / 2.0 - 2.5, (240, 240, 240, 255))
        return draw
    single(out('timecode', 'icon_openxu.png'), 36, 18, switch(True))
    single(out('timecode', 'icon_closexu.png'), 36, 18, switch(False))
    # A checked radio button that cannot be changed (the pre-plan page's play modes)
    single(out('control', 'btn_selmoshi_dis_nor_hot_pre_02.png'), 16, 16,
           lambda c, w, h: (c.ring(w / 2.0, h / 2.0, w / 2.0 - 1.5, 1.5, (110, 114, 120, 255)),
                            c.disc(w / 2.0, h / 2.0, w / 2.0 - 5, (110, 114, 120, 255))))
    # The time-code panel: a sequence's fold arrows, the playing entry's mark, an entry without a
    # picture of its own
    single(out('timecode', 'icon_expand.png'), 16, 16, w_icon(g_chevron('down')))
    single(out('timecode', 'icon_shrink.png'), 16, 16, w_icon(g_chevron('right')))
    single(out('timecode', 'icon_currentyuan.png'), 12, 12, lambda c, w, h: c.disc(w / 2.0, h / 2.0, w / 2.0 - 1, GREEN))
    single(out('timecode', 'defaule_thumb.png'), 96, 56, w_type(g_film))

    # The screen editor: split buttons, linkage, layer order, add, visibility, region tools
    def g_split(parts):
        def g(c, x, w, h, col):
            s_ = min(w, h)
            ox, oy, bw, bh = x + (w - s_ * 0.7) / 2.0, (h - s_ * 0.5) / 2.0, s_ * 0.7, s_ * 0.5
            c.round_rect(ox, oy, bw, bh, 1.0, col)
            c.rect(int(ox + 1.5), int(oy + 1.5), max(1, int(bw - 3)), max(1, int(bh - 3)), (0, 0, 0, 150))
            for k in range(1, parts):
                c.rect(int(ox + bw * k / parts), int(oy), 1, int(bh), col)
        return g

    def g_link(c, x, w, h, col):
        s_ = min(w, h)
        c.ring(x + w / 2.0 - s_ * 0.14, h / 2.0, s_ * 0.2, max(1.3, s_ / 12.0), col)
        c.ring(x + w / 2.0 + s_ * 0.14, h / 2.0, s_ * 0.2, max(1.3, s_ / 12.0), col)

    def g_eye(open_):
        def g(c, x, w, h, col):
            s_ = min(w, h)
            cx, cy = x + w / 2.0, h / 2.0
            c.shape(int(x), 0, int(w), int(h), col,
                    lambda px, py: 1.0 if ((px - cx) / (s_ * 0.42)) ** 2 + ((py - cy) / (s_ * 0.24)) ** 2 <= 1
                    and ((px - cx) / (s_ * 0.34)) ** 2 + ((py - cy) / (s_ * 0.16)) ** 2 >= 1 else 0.0)
            c.disc(cx, cy, s_ * 0.1, col)
            if not open_:
                c.line(cx - s_ * 0.36, cy + s_ * 0.3, cx + s_ * 0.36, cy - s_ * 0.3, max(1.3, s_ / 10.0), col)
        return g

    ctl = 'control'
    strip(out(ctl, 'btn_yiping_dis_nor_hot_press.png'), 28, 28, g_split(1))
    strip(out(ctl, 'btn_liangping_dis_nor_hot_press.png'), 28, 28, g_split(2))
    strip(out(ctl, 'btn_sanping_dis_nor_hot_press.png'), 28, 28, g_split(3))
    strip(out('dialog', 'btn_screenlink_dis_nor_hot_pre.png'), 24, 24, g_link)
    strip(out('dialog', 'btn_selscreenlink_dis_nor_hot_pre.png'), 24, 24, g_link, checked=True)
    me = 'monitoredit'
    strip(out(me, 'btn_up_dis_nor_hot_pre.png'), 20, 20, g_chevron('up'))
    strip(out(me, 'btn_down_dis_nor_hot_pre.png'), 20, 20, g_chevron('down'))
    strip(out(me, 'btn_add_dis_nor_hot_pre.png'), 20, 20, g_plus)
    strip(out(me, 'btn_kejian_dis_nor_hot_press.png'), 20, 20, g_eye(True))
    strip(out(me, 'btn_kejian2_dis_nor_hot_press.png'), 20, 20, g_eye(False))
    strip(out(me, 'btn_shotcancel_dis_nor_hot_pre.png'), 20, 20, g_close)
    strip(out(me, 'btn_shotcomplete_dis_nor_hot_pre.png'), 20, 20, g_tick)
    single(out(me, 'icon_pingmu.png'), 16, 16, w_icon(g_screen_box))
    single(out(me, 'icon_xianshikou.png'), 16, 16, w_icon(g_screens))
    single(out(me, 'icon_screenshotdoat.png'), 8, 8, lambda c, w, h: (c.disc(4, 4, 3.5, (40, 129, 239, 255)), c.disc(4, 4, 2, (255, 255, 255, 255))))
    strip(out('public', 'btn_restart_dis_nor_hot_pre.png'), 18, 18, g_refresh)
    single(out('public', 'selectRegionBG.png'), 16, 16, lambda c, w, h: c.rect(0, 0, w, h, (0, 0, 0, 140)))
    strip(out('settingPanel', 'btn_huanyuan_dis_nor_hot_pre.png'), 14, 14, g_refresh)
    single(out('display', 'icon_mark.png'), 16, 16, lambda c, w, h: c.disc(8, 8, 4, (40, 129, 239, 255)))

    # The marked screens' number (seven-segment digits) and the product mark under it
    segments = {'a': (0, 0, 1, 0), 'b': (1, 0, 1, 1), 'c': (1, 1, 1, 2), 'd': (0, 2, 1, 2), 'e': (0, 1, 0, 2),
                'f': (0, 0, 0, 1), 'g': (0, 1, 1, 1)}
    digits = ['abcdef', 'bc', 'abged', 'abgcd', 'fgbc', 'afgcd', 'afgedc', 'abc', 'abcdefg', 'abfgcd']

    def number(n):
        def draw(c, w, h):
            text = str(n)
            dw, dh, gap = 40.0, 80.0, 18.0
            x = (w - (len(text) * dw + (len(text) - 1) * gap)) / 2.0
            for ch in text:
                for seg in digits[int(ch)]:
                    x1, y1, x2, y2 = segments[seg]
                    c.line(x + x1 * dw, 20 + y1 * dh / 2, x + x2 * dw, 20 + y2 * dh / 2, 9, (255, 255, 255, 255))
                x += dw + gap
        return draw
    for n in range(1, 33):
        single(out('monitor', 'icon_%d.png' % n), 160, 120, number(n))
    logo(out('monitor', 'icon_biaoshilogo.png'), 232, 30)

    # The Zeta device's ports: kinds side by side, each kind four frames (disabled, normal, hover,
    # pressed); a port is a plug face, the kind sets its colour
    def ports(path, fw, fh, colours, face):
        c = mp.Canvas(fw * 4 * len(colours), fh)
        for k, colour in enumerate(colours):
            for f in range(4):
                x = (k * 4 + f) * fw
                c.round_rect(x + 1.5, 1.5, fw - 3, fh - 3, 3, BACKS[f])
                shade = colour if f else (110, 110, 110, 255)
                face(c, x, fw, fh, shade)
        c.png(path)

    def face_port(c, x, w, h, col):
        c.round_rect(x + w * 0.22, h * 0.28, w * 0.56, h * 0.44, 2, col)
        c.rect(int(x + w * 0.32), int(h * 0.42), max(2, int(w * 0.36)), max(2, int(h * 0.16)), (0, 0, 0, 200))

    def face_usb(c, x, w, h, col):
        c.round_rect(x + w * 0.3, h * 0.32, w * 0.4, h * 0.36, 1.5, col)
        c.rect(int(x + w * 0.36), int(h * 0.44), max(2, int(w * 0.28)), max(1, int(h * 0.1)), (0, 0, 0, 200))

    def face_net(c, x, w, h, col):
        c.round_rect(x + w * 0.28, h * 0.22, w * 0.44, h * 0.56, 2, col)
        c.rect(int(x + w * 0.4), int(h * 0.62), max(2, int(w * 0.2)), max(2, int(h * 0.16)), (0, 0, 0, 200))

    kinds4 = [(150, 150, 150, 255), (46, 190, 96, 255), (38, 135, 254, 255), (232, 196, 60, 255)]
    kinds2 = [(150, 150, 150, 255), (38, 135, 254, 255)]
    ports(out(me, 'btn_zeta_inoutput.png'), 32, 24, kinds4, face_port)
    ports(out(me, 'btn_zeta_usb.png'), 32, 24, kinds2, face_usb)
    ports(out(me, 'btn_zeta_dvi2.png'), 32, 24, kinds2, face_port)
    ports(out(me, 'btn_zeta_dvi.png'), 32, 24, kinds2, face_port)
    ports(out(me, 'btn_zeta_netport.png'), 32, 24, kinds2, face_net)

# --- end of the main window's pictures ---------------------------------------------------------
def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def out(folder, name):
        path = os.path.join(here, folder)
        os.makedirs(path, exist_ok=True)
        return os.path.join(path, name)

    confirm_button(out('dialog', 'btn_confirm_dis_nor_hot_pre.png'), 60, 26)
    ctl = 'control'
    # The canvas bars' play controls, black-out, screen manager and main-ZV buttons
    strip(out(ctl, 'btn_bofang_dis_nor_hot_press.png'), 36, 36, g_play)
    strip(out(ctl, 'btn_selbofang_dis_nor_hot_press.png'), 36, 36, g_play, checked=True)
    strip(out(ctl, 'btn_xiankakou_zanting_dis_nor_hot_press.png'), 28, 28, g_pause)
    strip(out(ctl, 'btn_selxiankakou_zanting_dis_nor_hot_press.png'), 28, 28, g_pause, checked=True)
    strip(out(ctl, 'btn_stop_dis_nor_hot_press.png'), 28, 28, g_stop)
    strip(out(ctl, 'btn_selstop_dis_nor_hot_press.png'), 28, 28, g_stop, checked=True)
    strip(out(ctl, 'btn_yinliang_dis_nor_hot_press.png'), 18, 18, g_volume(False))
    strip(out(ctl, 'btn_yinliangjing_dis_nor_hot_press.png'), 18, 18, g_volume(True), checked=True)
    strip(out(ctl, 'btn_heipingen_zanting_dis_nor_hot_press.png'), 38, 23, g_black(False))
    strip(out(ctl, 'btn_selheipingen_zanting_dis_nor_hot_press.png'), 38, 23, g_black(True), checked=True)
    strip(out(ctl, 'btn_selheiping_zanting_dis_nor_hot_press.png'), 38, 23, g_black(True), checked=True)
    strip(out(ctl, 'btn_tihuan_dis_nor_hot_press.png'), 28, 28, g_switch)
    strip(out(ctl, 'btn_xianka_dis_nor_hot_press.png'), 24, 23, g_screens)
    strip(out(ctl, 'btn_dangshu_zanting_dis_nor_hot_press.png'), 38, 23, g_keep)
    strip(out(ctl, 'btn_kongshu_zanting_dis_nor_hot_press.png'), 48, 32, g_preplan_mode)
    for colour in ('red', 'green', 'blue'):
        strip(out(ctl, 'btn_kv%s_dis_nor_hot_press.png' % colour), 22, 22, g_kv(KV[colour], False))
        strip(out(ctl, 'btn_kv%ssel_dis_nor_hot_press.png' % colour), 22, 22, g_kv(KV[colour], True))
    strip(out(ctl, 'btn_bgpingmu1_dis_nor_hot_pre.png'), 22, 20, g_mode(False, False))
    strip(out(ctl, 'btn_bgpingmu2_dis_nor_hot_pre.png'), 22, 20, g_mode(False, True), checked=True)
    strip(out(ctl, 'btn_bgpingmu3_dis_nor_hot_pre.png'), 22, 20, g_mode(True, False))
    strip(out(ctl, 'btn_bgpingmu4_dis_nor_hot_pre.png'), 22, 20, g_mode(True, True), checked=True)
    # Tile size and the key-picture toggle
    strip(out(ctl, 'btn_littleyuan_dis_nor_hover_press.png'), 16, 16, g_circle(False))
    strip(out(ctl, 'btn_bigyuan_dis_nor_hover_press.png'), 16, 16, g_circle(True))
    strip(out(ctl, 'btn_imgsave_dis_nor_hover_press.png'), 20, 20, g_save_picture, back=True)
    strip(out(ctl, 'btn_imgsavesel_dis_nor_hover_press.png'), 20, 20, g_save_picture, checked=True, back=True)
    kv_dot(out(ctl, 'icon_redzhukv.png'), KV['red'])
    kv_dot(out(ctl, 'icon_greenzhukv.png'), KV['green'])
    kv_dot(out(ctl, 'icon_yellowzhukv.png'), KV['yellow'])

    # The canvas view's tool column
    cv = 'canvas'
    strip(out(cv, 'btn_tianchong_dis_nor_hot_press.png'), 28, 28, g_canvas_fill)
    strip(out(cv, 'btn_tuozhuai_dis_nor_hot_press.png'), 28, 28, g_hand)
    strip(out(cv, 'btn_seltuozhuai_dis_nor_hot_press.png'), 28, 28, g_hand, checked=True)
    strip(out(cv, 'btn_fangda_dis_nor_hot_press.png'), 28, 28, lambda c, x, w, h, col: (c.ring(x + w * 0.45, h * 0.45, w * 0.22, 2, col), c.line(x + w * 0.6, h * 0.6, x + w * 0.78, h * 0.78, 2, col), g_plus(c, x - w * 0.05, w, h * 0.9, col)))
    strip(out(cv, 'btn_suoxiao_dis_nor_hot_press.png'), 28, 28, lambda c, x, w, h, col: (c.ring(x + w * 0.45, h * 0.45, w * 0.22, 2, col), c.line(x + w * 0.6, h * 0.6, x + w * 0.78, h * 0.78, 2, col), g_minus(c, x - w * 0.05, w, h * 0.9, col)))
    strip(out(cv, 'btn_huiyuandian_dis_nor_hot_press.png'), 28, 28, lambda c, x, w, h, col: (c.ring(x + w / 2.0, h / 2.0, w * 0.25, 2, col), c.disc(x + w / 2.0, h / 2.0, 2.5, col)))

    dl = 'dialog'
    strip(out(dl, 'btn_seldisplay_dis_nor_hot_pre.png'), 23, 23, g_upload)
    strip(out(dl, 'btn_shuaxin_dis_nor_hot_pre.png'), 24, 24, g_refresh)
    # The DMX page: learning off and on, clearing a binding
    strip(out(dl, 'btn_midiedit_dis_nor_hot_pre.png'), 24, 24, g_pencil)
    strip(out(dl, 'btn_selmidiedit_dis_nor_hot_pre.png'), 24, 24, g_pencil, checked=True)
    strip(out(dl, 'btn_mididelete_dis_nor_hot_press.png'), 24, 24, g_trash)
    # A plate for a button that writes its own text ("发现", "选择图片")
    strip(out(dl, 'btn_dlianjie_dis_nor_hot_pre.png'), 73, 23, g_nothing, back=True)

    # The colour rows' screen picker and its pointer, the menus' tick
    sp = 'settingPanel'
    strip(out(sp, 'btn_xiguan_dis_nor_hot_press.png'), 18, 18, g_dropper)
    single(out(sp, 'icon_xiguan.png'), 24, 24, lambda c, w, h: g_dropper(c, 0, w, h, (235, 235, 235, 255)))
    single(out('menu', 'icon_gouxuan.png'), 16, 16, lambda c, w, h: g_tick(c, 0, w, h, (238, 238, 238, 255)))

    # Library panel: filters (checked "…2" in the accent), add and delete, optimisation, navigation
    gn = 'GroupNavi'
    filters = [('quanbu', g_all), ('shipin', g_film), ('yingyue', g_note), ('tupian', g_picture), ('wenben', g_text),
               ('jiepingsucai', g_crop), ('office', g_office), ('wangluo', g_network), ('browser', g_browser),
               ('caijika', g_camera)]
    for name, glyph in filters:
        strip(out(gn, 'btn_%s_dis_nor_hot_press.png' % name), 16, 16, glyph)
        strip(out(gn, 'btn_%s2_dis_nor_hot_press.png' % name), 16, 16, glyph, checked=True)
    strip(out(gn, 'btn_wenjianjia_dis_nor_hot_press.png'), 34, 34, g_folder(True))
    strip(out(gn, 'btn_shanchu_dis_nor_hot_press.png'), 24, 24, g_trash)
    strip(out(gn, 'btn_add_label_dis_nor_hot_press.png'), 160, 30, g_label_add)
    strip(out(gn, 'btn_drop_down_dis_nor_hot_press.png'), 194, 20, lambda c, x, w, h, col: g_chevron('down')(c, x + (w - 28) / 2.0, 28, h + 8, col))
    strip(out(gn, 'btn_pull_up_dis_nor_hot_press.png'), 194, 20, lambda c, x, w, h, col: g_chevron('up')(c, x + (w - 28) / 2.0, 28, h + 8, col))
    strip(out(gn, 'btn_add_dis_nor_hot_press.png'), 20, 20, g_plus)
    strip(out(gn, 'btn_addfile_dis_nor_hot_press.png'), 20, 20, g_plus)
    strip(out(gn, 'btn_frontpage_dis_nor_hot_press.png'), 16, 16, g_chevron('left'))
    strip(out(gn, 'btn_fellowpage_dis_nor_hot_press.png'), 16, 16, g_chevron('right'))
    strip(out(gn, 'btn_suoluetu_dis_nor_hot_press.png'), 20, 20, g_grid)
    strip(out(gn, 'btn_liebiao_dis_nor_hot_press.png'), 20, 20, g_lines)

    tl = 'timeline'
    strip(out(tl, 'btn_liebiaomoshi_dis_nor_hot_pre.png'), 20, 20, g_lines)
    strip(out(tl, 'btn_selliebiaomoshi_dis_nor_hot_pre.png'), 20, 20, g_lines, checked=True)
    strip(out(tl, 'btn_tupianmoshi_dis_nor_hot_pre.png'), 20, 20, g_grid)
    strip(out(tl, 'btn_seltupianmoshi_dis_nor_hot_pre.png'), 20, 20, g_grid, checked=True)
    strip(out(tl, 'btn_listaddyuan_dis_nor_hover_press.png'), 24, 24, g_add_preplan)
    strip(out(tl, 'btn_chabo_dis_nor_hot_pre.png'), 20, 16, g_insert)
    strip(out(tl, 'btn_diaoyong_dis_nor_hot_pre.png'), 20, 16, g_call)
    strip(out(tl, 'btn_openmodel_dis_nor_hot_pre.png'), 16, 16, g_model(True))
    strip(out(tl, 'btn_closemodel_dis_nor_hot_pre.png'), 16, 16, g_model(False))

    mi = 'mediaItem'
    strip(out(mi, 'btn_zidongyouhua_dis_nor_hot_pre.png'), 20, 20, g_magic)
    strip(out(mi, 'btn_selzidongyouhua_dis_nor_hot_pre.png'), 20, 20, g_magic, checked=True)
    strip(out(mi, 'btn_youhua_dis_nor_hot_pre.png'), 20, 20, g_picture)
    strip(out(mi, 'btn_quxiaoyouhua_dis_nor_hot_pre.png'), 20, 20, g_close)
    strip(out(mi, 'btn_zhuanma_dis_nor_hot_pre.png'), 20, 20, g_convert)
    strip(out(mi, 'btn_tianjiawenjianjia_dis_nor_hot_press.png'), 40, 40, g_folder(True))
    # Tile buttons
    strip(out(mi, 'btn_tianjiasucai_MV_bofang_dis_nor_hot_press.png'), 24, 24, g_play, back=True)
    strip(out(mi, 'btn_tianjiasucai_MV_zanting_dis_nor_hot_press.png'), 24, 24, g_pause, back=True)
    strip(out(mi, 'icon_fanhuiqishi_dis_nor_hot_pre.png'), 24, 24, g_rewind, back=True)
    strip(out(mi, 'btn_jingying_dis_nor_hot_press.png'), 18, 18, g_volume(True))
    strip(out(mi, 'btn-volum-dis_nor_hot_press.png'), 18, 18, g_volume(False))
    strip(out(mi, 'btn_tianjiasucai_kongxinaixin_dis_nor_hot_press.png'), 16, 16, g_heart(False))
    strip(out(mi, 'btn_tianjiasucai_shixinaixin_dis_nor_hot_press.png'), 16, 16, g_heart(True))
    strip(out(mi, 'btn_tianjiasucai_delete_dis_nor_hot_press.png'), 16, 16, g_close)
    strip(out(mi, 'btn_bianji_dis_nor_hot_press.png'), 16, 16, g_pencil)
    strip(out(mi, 'btn_tuishang_dis_nor_hot_press.png'), 16, 16, g_push(True))
    strip(out(mi, 'btn_tuixia_dis_nor_hot_press.png'), 16, 16, g_push(False), checked=True)
    strip(out(mi, 'prevPage.png'), 40, 40, g_chevron('left'), back=True)
    strip(out(mi, 'nextPage.png'), 40, 40, g_chevron('right'), back=True)
    strip(out(mi, 'PreplanPlay_dis_nor_hot_press.png'), 38, 38, g_play, back=True)
    strip(out(mi, 'btn_kuaijiejian_dis_nor_hover_press.png'), 22, 16, g_keyboard)
    # Pre-plan number badges for one, two and three digits: normal, used, pre-rolled
    for digits, width in (('one', 23), ('two', 31), ('three', 40)):
        badge(out(mi, 'bg_nor%s.png' % digits), width, 16, (70, 72, 76, 255))
        badge(out(mi, 'bg_over%s.png' % digits), width, 16, (120, 96, 40, 255))
        badge(out(mi, 'bg_load%s.png' % digits), width, 16, (0, 200, 160, 255))
    single(out(mi, 'icon_loadsuc.png'), 16, 16, lambda c, w, h: (c.line(3, 8, 7, 12, 2, GREEN), c.line(7, 12, 13, 4, 2, GREEN)))
    single(out(mi, 'icon_novoice.png'), 18, 18, lambda c, w, h: g_volume(True)(c, 0, w, h, (230, 230, 230, 255)))
    single(out(mi, 'icon_sunhuaiwenjian.png'), 48, 48, lambda c, w, h: (c.ring(24, 24, 18, 3, RED), c.line(12, 12, 36, 36, 3, RED)))
    for name, glyph in (('icon_tingzhi.png', g_stop), ('icon_zuihouyizhen.png', g_pause),
                        ('icon_xiayige.png', g_chevron('right')), ('icon_zhiding.png', g_push(True)),
                        ('icon_xunhuan.png', g_refresh)):
        single(out(mi, name), 16, 16, lambda c, w, h, g=glyph: (c.round_rect(0.5, 0.5, w - 1, h - 1, 3, (0, 0, 0, 160)), g(c, 0, w, h, (240, 240, 240, 255))))
    corner_mark(out(mi, 'iconPrePlanOutput.png'), 20, 16, (220, 60, 60, 255), g_play)
    corner_mark(out(mi, 'iconPrePlanOutputen.png'), 20, 16, (220, 60, 60, 255), g_play)
    corner_mark(out(mi, 'iconPrePlanEdit.png'), 20, 16, (40, 150, 90, 255), g_pencil)
    corner_mark(out(mi, 'iconPrePlanEditen.png'), 20, 16, (40, 150, 90, 255), g_pencil)
    single(out(mi, 'icon_dangqianyuan.png'), 16, 16, lambda c, w, h: c.disc(8, 8, 4, GREEN))
    single(out(mi, 'icon_clock2.png'), 16, 16, lambda c, w, h: g_clock(c, 0, w, h, (220, 220, 220, 255)))
    # The list icons of the tool kinds and live sources
    for name, glyph in (('icon_clock.png', g_clock), ('icon_weather.png', w_sun), ('icon_boxBodyS.png', w_box),
                        ('icon_bofangliebiao.png', g_lines), ('icon_countdown.png', w_hourglass),
                        ('icon_countdown2.png', w_hourglass), ('iconNDI.png', g_network),
                        ('icon_jietusucai.png', g_crop)):
        single(out(mi, name), 16, 16, w_icon(glyph))

    # Key frames of a time-effect line: a diamond, blue, yellow when selected
    def diamond(rim, fill):
        def draw(c, w, h):
            for y in range(11):
                half = 5 - abs(y - 5)
                c.rect(5 - half, y, 2 * half + 1, 1, rim)
                if half >= 2:
                    c.rect(5 - half + 1, y, 2 * half - 1, 1, fill)
        return draw
    single(out('timeline', 'icon_bluezheng.png'), 11, 11, diamond((20, 40, 70, 255), (60, 150, 255, 255)))
    single(out('timeline', 'icon_yellowzheng.png'), 11, 11, diamond((90, 70, 0, 255), (255, 210, 40, 255)))
    # The pre-edit button's marker: something stands on the pre-edit stage
    single(out(ctl, 'icon_something.png'), 10, 10, lambda c, w, h: c.disc(5, 5, 4, (255, 150, 40, 255)))

    # Pre-plan group panel
    pj = 'project'
    strip(out(pj, 'btn_addyu_dis_nor_hover_press.png'), 24, 24, g_add_preplan)
    single(out(pj, 'icon_yuan.png'), 16, 16, lambda c, w, h: g_lines(c, 0, w, h, (200, 204, 210, 255)))
    single(out(pj, 'icon_selyuan.png'), 16, 16, lambda c, w, h: g_lines(c, 0, w, h, (38, 135, 254, 255)))
    single(out(pj, 'icon_zhukvnor.png'), 16, 16, lambda c, w, h: c.ring(8, 8, 6, 2, (200, 204, 210, 255)))
    single(out(pj, 'icon_zhukv.png'), 16, 16, lambda c, w, h: c.disc(8, 8, 6, (38, 135, 254, 255)))

    # File-transfer host rows: a small monitor on a stand
    single(out('settingPanel', 'icon_iplist.png'), 26, 26,
           lambda c, w, h: (c.round_rect(4.5, 5.5, 17, 12, 2, (200, 204, 210, 255)),
                            c.rect(6, 7, 14, 9, (38, 135, 254, 255)),
                            c.rect(12, 18, 2, 3, (200, 204, 210, 255)),
                            c.rect(8, 21, 10, 2, (200, 204, 210, 255))))


    projector_pictures(out)

    # The logo: the title bar shows it at its own size, the start page too
    logo(out('logo', 'Vox_zh_cn.png'), 232, 30)
    logo(out('logo', 'Vox_en.png'), 232, 30)
    window_pictures(out)
    arttext_pictures(out)
    lottery_pictures(out)


def arttext_pictures(out):
    """The art-text settings panel: the text style and alignment toggles, the fill types, the
    swatches' rim and the five built-in textures (subtitledialog/)."""
    sd = 'subtitledialog'

    def g_bold(c, x, w, h, col):
        c.rect(int(x + w / 2.0 - 5), 5, 4, h - 10, col)
        c.round_rect(x + w / 2.0 - 3, 5, 8, (h - 10) / 2.0, 2.5, col)
        c.round_rect(x + w / 2.0 - 3, h / 2.0, 9, (h - 10) / 2.0, 2.5, col)

    def g_italic(c, x, w, h, col):
        c.line(x + w / 2.0 + 3, 5, x + w / 2.0 - 3, h - 5, 2.2, col)
        c.line(x + w / 2.0, 5, x + w / 2.0 + 6, 5, 1.6, col)
        c.line(x + w / 2.0 - 6, h - 5, x + w / 2.0, h - 5, 1.6, col)

    def g_underline(c, x, w, h, col):
        c.line(x + w / 2.0 - 5, 4, x + w / 2.0 - 5, h - 9, 2, col)
        c.line(x + w / 2.0 + 5, 4, x + w / 2.0 + 5, h - 9, 2, col)
        c.line(x + w / 2.0 - 5, h - 8, x + w / 2.0 + 5, h - 8, 2, col)
        c.rect(int(x + w / 2.0 - 7), h - 5, 14, 2, col)

    def g_align(where):
        def g(c, x, w, h, col):
            for k, length in enumerate((14, 9, 14, 9)):
                if where == 'left':
                    left = x + w / 2.0 - 7
                elif where == 'right':
                    left = x + w / 2.0 + 7 - length
                else:
                    left = x + (w - length) / 2.0
                c.rect(int(left), 5 + k * 4, length, 2, col)
        return g

    def g_fill(kind):
        def g(c, x, w, h, col):
            left, top, side = int(x + w / 2.0 - 7), int(h / 2.0 - 7), 14
            if kind == 'none':
                c.rect(left, top, side, 1, col)
                c.rect(left, top + side - 1, side, 1, col)
                c.rect(left, top, 1, side, col)
                c.rect(left + side - 1, top, 1, side, col)
                c.line(left + 1, top + side - 1, left + side - 1, top + 1, 1.5, RED)
            elif kind == 'solid':
                c.rect(left, top, side, side, col)
            elif kind == 'gradient':
                for i in range(side):
                    t = i / float(side - 1)
                    c.rect(left + i, top, 1, side, tuple(int(col[j] * (1 - t) + 40 * t) for j in range(3)) + (255,))
            else:
                for i in range(0, side, 4):
                    for j in range(0, side, 4):
                        c.rect(left + i, top + j, 2, 2, col)
                        c.rect(left + i + 2, top + j + 2, 2, 2, col)
        return g

    def g_rim(c, x, w, h, col):
        c.rect(int(x), 0, w, 1, col)
        c.rect(int(x), h - 1, w, 1, col)
        c.rect(int(x), 0, 1, h, col)
        c.rect(int(x) + w - 1, 0, 1, h, col)

    toggles = [('wenzijiacu', g_bold), ('wenzixieti', g_italic), ('wenzixiahuaxian', g_underline),
               ('wenzizuoduiqi', g_align('left')), ('wenzijuzhong', g_align('centre')),
               ('wenziyouduiqi', g_align('right'))]
    for name, glyph in toggles:
        strip(out(sd, 'btn_%s_dis_nor_hot_pre.png' % name), 26, 22, glyph, back=True)
        strip(out(sd, 'btn_sel%s_dis_nor_hot_pre.png' % name), 26, 22, glyph, checked=True, back=True)
    for name, kind in (('nocolor', 'none'), ('solidcolor', 'solid'), ('gradientcolor', 'gradient'),
                       ('veinscolor', 'texture')):
        strip(out(sd, 'btn_%s_dis_nor_hot_pre.png' % name), 26, 22, g_fill(kind), back=True)
        strip(out(sd, 'btn_%ssel_dis_nor_hot_pre.png' % name), 26, 22, g_fill(kind), checked=True, back=True)
    strip(out(sd, 'btn_rim_dis_nor_hot_pre.png'), 18, 16, g_rim)
    strip(out(sd, 'btn_rimsel_dis_nor_hot_pre.png'), 18, 16, g_rim, checked=True)

    # Textures: stripes, checks, dots, waves and bricks, 64 x 64, tiling seamlessly
    def texture(path, draw):
        c = mp.Canvas(64, 64, (0, 0, 0, 255))
        draw(c)
        c.png(path)
    texture(out(sd, 'texture1.png'), lambda c: [c.rect(0, y, 64, 4, (240, 200, 60, 255)) for y in range(0, 64, 8)]
            and [c.rect(0, y + 4, 64, 4, (200, 60, 40, 255)) for y in range(0, 64, 8)])
    texture(out(sd, 'texture2.png'), lambda c: [c.rect(x, y, 16, 16, (60, 160, 230, 255) if (x + y) // 16 % 2 else (230, 240, 255, 255))
                                               for x in range(0, 64, 16) for y in range(0, 64, 16)])
    texture(out(sd, 'texture3.png'), lambda c: (c.rect(0, 0, 64, 64, (40, 120, 70, 255)),
                                               [c.disc(x + 8, y + 8, 5, (250, 230, 120, 255)) for x in range(0, 64, 16) for y in range(0, 64, 16)]))
    texture(out(sd, 'texture4.png'), lambda c: (c.rect(0, 0, 64, 64, (120, 40, 150, 255)),
                                               [c.rect(x, int(32 + 20 * math.sin(x / 64.0 * 2 * math.pi)) - 6, 1, 12, (255, 150, 220, 255)) for x in range(64)]))
    texture(out(sd, 'texture5.png'), lambda c: (c.rect(0, 0, 64, 64, (230, 225, 215, 255)),
                                               [c.rect(((r % 2) * 16 + x) % 64 + 1, r * 16 + 1, 30, 14, (170, 70, 50, 255)) for r in range(4) for x in range(0, 64, 32)]))


def lottery_pictures(out):
    """The prize draw: its idle artwork (a gift box under a ribbon of stars; the English look
    alike), drawn at (104, 0) of its 960 x 600 view, and the kind's small icon."""
    gold = (246, 209, 143, 255)
    red = (200, 40, 50, 255)
    deep = (150, 20, 30, 255)

    def artwork(c, w, h, english):
        c.round_rect(0.5, 0.5, w - 1, h - 1, 24, (90, 10, 20, 230))
        c.round_rect(8.5, 8.5, w - 17, h - 17, 20, deep)
        # The box, its lid and ribbons
        c.rect(int(w / 2 - 150), 300, 300, 220, red)
        c.rect(int(w / 2 - 170), 250, 340, 60, (220, 60, 60, 255))
        c.rect(int(w / 2 - 20), 250, 40, 270, gold)
        c.rect(int(w / 2 - 170), 390, 340, 30, gold)
        c.ring(w / 2 - 50, 225, 38, 12, gold)
        c.ring(w / 2 + 50, 225, 38, 12, gold)
        for k in range(9):
            x = 70 + k * (w - 140) / 8.0
            y = 90 + (30 if k % 2 else 0)
            c.disc(x, y, 9 if english else 11, gold)
            c.line(x - 16, y, x + 16, y, 3, gold)
            c.line(x, y - 16, x, y + 16, 3, gold)

    single(out('control', 'icon_img_choujiang.png'), 752, 600, lambda c, w, h: artwork(c, w, h, False))
    single(out('control', 'icon_img_choujiangEN.png'), 752, 600, lambda c, w, h: artwork(c, w, h, True))
    single(out('mediaItem', 'icon_goods.png'), 16, 16,
           lambda c, w, h: (c.rect(2, 6, 12, 8, red), c.rect(1, 4, 14, 3, (220, 60, 60, 255)), c.rect(7, 4, 2, 10, gold)))


def confirm_button(path, fw, fh):
    """The dialogs' confirm button: four accent plates, disabled, normal, hover, pressed."""
    c = mp.Canvas(fw * 4, fh)
    for k in range(4):
        c.round_rect(k * fw + 0.5, 0.5, fw - 1, fh - 1, 4, ACCENT[k])
    c.png(path)


if __name__ == '__main__':
    main()
