#!/usr/bin/env python3
"""Draws the on-demand kiosk's pictures (display/: the page's manage and shift buttons, its default,
failure and background pictures, the settings dialog's buttons) and the Streamcast program's
(apps/streamcast/Resources: logo, combo arrow, close, send and stop strips), with the glyphs and
strips of make_zorvaneres.py. Run from this folder."""
import os

import make_zorvaneres as z

mp = z.mp
HERE = os.path.dirname(os.path.abspath(__file__))
STREAMCAST = os.path.join(HERE, '..', '..', '..', 'apps', 'streamcast', 'Resources')
WHITE = (255, 255, 255, 255)
TEAL = (134, 172, 166, 255)


def out(folder, name):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    return os.path.join(path, name)


def cast(name):
    os.makedirs(STREAMCAST, exist_ok=True)
    return os.path.join(STREAMCAST, name)


def g_gear(c, x, w, h, col):
    s = min(w, h)
    cx, cy = x + w / 2.0, h / 2.0
    c.ring(cx, cy, s * 0.24, s * 0.1, col)
    for k in range(8):
        import math
        a = k * math.pi / 4
        c.line(cx + s * 0.26 * math.cos(a), cy + s * 0.26 * math.sin(a), cx + s * 0.36 * math.cos(a),
               cy + s * 0.36 * math.sin(a), s * 0.1, col)


def g_shift(c, x, w, h, col):
    s = min(w, h)
    ox, oy = x + (w - s) / 2.0, (h - s) / 2.0
    c.round_rect(ox + s * 0.16, oy + s * 0.2, s * 0.5, s * 0.38, 2, col)
    c.round_rect(ox + s * 0.34, oy + s * 0.42, s * 0.5, s * 0.38, 2, (30, 30, 32, 255))
    c.round_rect(ox + s * 0.38, oy + s * 0.46, s * 0.42, s * 0.3, 2, col)


def round_strip(path, fw, fh, glyph):
    """Four looks of a round button on a dark disc: disabled, normal, hover, pressed."""
    c = mp.Canvas(fw * 4, fh)
    plates = [(60, 60, 60, 200), (40, 44, 50, 220), (60, 90, 110, 235), (30, 60, 80, 255)]
    for k in range(4):
        c.disc(k * fw + fw / 2.0, fh / 2.0, min(fw, fh) / 2.0 - 1, plates[k])
        glyph(c, k * fw, fw, fh, mp.SHADES[k] if k != 3 else WHITE)
    c.png(path)


def text_plate_strip(path, fw, fh, colour):
    """Four looks of a plate behind a button's text."""
    c = mp.Canvas(fw * 4, fh)
    shades = [(90, 90, 90, 255), colour, tuple(min(255, v + 30) for v in colour[:3]) + (255,),
              tuple(max(0, v - 30) for v in colour[:3]) + (255,)]
    for k in range(4):
        c.round_rect(k * fw + 0.5, 0.5, fw - 1, fh - 1, 3, shades[k])
    c.png(path)


def picture(path, w, h, back, draw):
    c = mp.Canvas(w, h, back)
    draw(c, w, h)
    c.png(path)


def one_look(path, size, glyph, colour=WHITE):
    c = mp.Canvas(size, size)
    c.round_rect(0.5, 0.5, size - 1, size - 1, 4, (58, 62, 68, 255))
    glyph(c, 0, size, size, colour)
    c.png(path)


def main():
    # The kiosk page
    round_strip(out('display', 'btn_manage_dis_nor_hot_pre.png'), 50, 50, g_gear)
    round_strip(out('display', 'btn_shift_dis_nor_hot_pre.png'), 50, 50, g_shift)
    picture(out('display', 'img_default.png'), 160, 90, (42, 42, 43, 255),
            lambda c, w, h: z.g_picture(c, 0, w, h, (120, 124, 130, 255)))
    picture(out('display', 'icon_failimg.png'), 160, 90, (70, 40, 40, 255),
            lambda c, w, h: z.g_close(c, 0, w, h, (220, 120, 120, 255)))

    def background(c, w, h):
        for y in range(h):
            shade = int(24 + 26 * y / float(h))
            c.rect(0, y, w, 1, (shade, shade + 4, shade + 10, 255))
    picture(out('display', 'bg_list.png'), 192, 108, (0, 0, 0, 255), background)

    # The settings dialog's buttons (their looks come from the kiosk style sheet)
    one_look(out('display', 'btn_kiosk_up.png'), 52, z.g_chevron('up'))
    one_look(out('display', 'btn_kiosk_down.png'), 52, z.g_chevron('down'))
    one_look(out('display', 'btn_kiosk_export.png'), 52, z.g_upload)
    one_look(out('display', 'btn_kiosk_import.png'), 52, z.g_folder(False))
    one_look(out('display', 'btn_kiosk_edit.png'), 52, z.g_pencil)
    one_look(out('display', 'btn_kiosk_delete.png'), 52, z.g_trash)
    one_look(out('display', 'btn_kiosk_reduce.png'), 40, z.g_minus)
    one_look(out('display', 'btn_kiosk_increase.png'), 40, z.g_plus)

    # Streamcast
    picture(cast('NDILog.png'), 31, 21, (0, 0, 0, 0),
            lambda c, w, h: (c.round_rect(0.5, 0.5, w - 1, h - 1, 3, (38, 135, 254, 255)),
                             z.g_screen_box(c, 0, w, h, WHITE)))
    for name, colour in (('btnCmb1.png', (200, 204, 210, 255)), ('btnCmb2.png', WHITE)):
        picture(cast(name), 18, 18, (0, 0, 0, 0), lambda c, w, h, colour=colour: z.g_chevron('down')(c, 0, w, h, colour))
    z.strip(cast('btnClose.png'), 38, 38, z.g_close)
    text_plate_strip(cast('iconSendBtn.png'), 88, 26, (38, 135, 254, 255))
    text_plate_strip(cast('iconStopBtn.png'), 88, 26, (200, 70, 70, 255))


if __name__ == '__main__':
    main()
