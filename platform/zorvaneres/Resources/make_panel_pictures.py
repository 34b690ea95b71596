#!/usr/bin/env python3
"""Draws the pictures of the background-music panel (audioplay/), the recording and time-code
dialogs (dialog/), the network-screen spinner (mediaItem/, an animated GIF put together by the
ffmpeg program) and the time-code dialog's plate button (effect/), with the glyphs and strips of
make_zorvaneres.py. Run from this folder."""
import math
import os
import subprocess
import tempfile

import make_zorvaneres as z

mp = z.mp
HERE = os.path.dirname(os.path.abspath(__file__))
GREEN = (0, 190, 120, 255)


def out(folder, name):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    return os.path.join(path, name)


def arrow_cell(path, direction, colour):
    """A time field's small step arrow, one look."""
    c = mp.Canvas(12, 10)
    z.g_chevron(direction)(c, 0, 12, 10, colour)
    c.png(path)


def eye(open_):
    """An eye, struck through when closed."""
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


def spinner(path, size=24, frames=12):
    """Twelve frames of a turning ring of dots, joined into a looping GIF."""
    with tempfile.TemporaryDirectory() as work:
        for f in range(frames):
            c = mp.Canvas(size, size)
            for k in range(frames):
                angle = 2 * math.pi * k / frames
                fade = ((k - f) % frames) / float(frames)
                shade = int(90 + 165 * (1 - fade))
                c.disc(size / 2.0 + size * 0.36 * math.cos(angle), size / 2.0 + size * 0.36 * math.sin(angle),
                       size * 0.08, (shade, shade, shade, 255))
            c.png(os.path.join(work, 'f%02d.png' % f))
        subprocess.run(['ffmpeg', '-v', 'error', '-y', '-framerate', '12', '-i', os.path.join(work, 'f%02d.png'),
                        '-filter_complex', '[0]split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse',
                        '-loop', '0', path], check=True)


def main():
    # The background-music panel: transport, volume, list edits and the play modes
    z.strip(out('audioplay', 'btn_bofang_dis_nor_hot_press.png'), 36, 36, z.g_play, back=True)
    z.strip(out('audioplay', 'btn_bigselxiankakou_zanting_dis_nor_hot_press.png'), 36, 36, z.g_pause, checked=True, back=True)
    z.strip(out('audioplay', 'btn_stop_dis_nor_hot_press.png'), 28, 28, z.g_stop, back=True)
    z.strip(out('audioplay', 'btn_yinliang_dis_nor_hot_press.png'), 18, 18, z.g_volume(False))
    z.strip(out('audioplay', 'btn_yinliangjing_dis_nor_hot_press.png'), 18, 18, z.g_volume(True))
    z.strip(out('audioplay', 'btn_add_dis_nor_hot_pre.png'), 14, 14, z.g_plus)
    z.strip(out('audioplay', 'btn_deleteping_dis_nor_hot_pre.png'), 14, 14, z.g_minus)
    z.strip(out('audioplay', 'btn_huanyuan_dis_nor_hot_pre.png'), 14, 14, z.g_refresh)
    z.strip(out('audioplay', 'btn_xunhuan_dis_nor_hot_pre.png'), 24, 24, z.g_refresh)
    z.strip(out('audioplay', 'btn_xiayige_dis_nor_hot_pre.png'), 24, 24, z.g_chevron('right'))
    z.strip(out('audioplay', 'btn_stop_dis_nor_hot_pre.png'), 24, 24, z.g_stop)

    # The recording's end and the time fields' step arrows
    z.single(out('dialog', 'icon_success.png'), 41, 41,
             lambda c, w, h: (c.disc(w / 2.0, h / 2.0, w / 2.0 - 1, GREEN), z.g_tick(c, 0, w, h, (255, 255, 255, 255))))
    # The channel grid's tick of a routed cell
    z.single(out('dialog', 'icon_yes.png'), 14, 10, lambda c, w, h: z.g_tick(c, 0, w, h, GREEN))
    for direction in ('up', 'down'):
        for look, colour in (('nor', mp.SHADES[1]), ('hot', mp.SHADES[2]), ('pre', mp.SHADES[3])):
            arrow_cell(out('dialog', 'timeedit_%s_%s.png' % (direction, look)), direction, colour)

    # The unlock prompt's show/hide button inside the password entry
    z.strip(out('dialog', 'btn_kejian_dis_nor_hot_press.png'), 16, 16, eye(True))
    z.strip(out('dialog', 'btn_kejian2_dis_nor_hot_press.png'), 16, 16, eye(False))

    # The time-code dialog's plate buttons (text over a plate, four looks)
    z.confirm_button(out('effect', 'btn_centre_caokong_dis_nor_hot_press.png'), 76, 23)

    spinner(out('mediaItem', 'icon_shuaxin.gif'))

    # The subtitle dialog: vertical alignment toggles, the background colour button and the
    # checkerboard behind the preview
    def g_valign(where):
        def g(c, x, w, h, col):
            c.rect(int(x + w / 2.0 - 8), 4 if where == 'top' else (h - 5 if where == 'bottom' else h // 2), 16, 1, col)
            top = {'top': 7, 'middle': h / 2.0 - 5, 'bottom': h - 15}[where]
            for k in range(3):
                c.rect(int(x + w / 2.0 - 5), int(top + k * 3.5), 10, 2, col)
        return g
    for name, where in (('wenzishang', 'top'), ('wenzizhong', 'middle'), ('wenzixia', 'bottom')):
        z.strip(out('subtitledialog', 'btn_%s_dis_nor_hot_pre.png' % name), 26, 22, g_valign(where), back=True)
        z.strip(out('subtitledialog', 'btn_sel%s_dis_nor_hot_pre.png' % name), 26, 22, g_valign(where), checked=True,
                back=True)

    def g_bucket(c, x, w, h, col):
        c.round_rect(x + w / 2.0 - 6, 3, 12, h - 10, 2, col)
    z.strip(out('subtitledialog', 'icon_bgcolor.png'), 16, 16, g_bucket)
    board = mp.Canvas(16, 16, (255, 255, 255, 255))
    board.rect(0, 0, 8, 8, (204, 204, 204, 255))
    board.rect(8, 8, 8, 8, (204, 204, 204, 255))
    board.png(out('subtitledialog', 'trans_bkimg.png'))

    # The check-box look of the dialogs' option buttons, unchecked and checked
    def g_box(tick):
        def g(c, x, w, h, col):
            c.rect(int(x) + 1, 1, w - 2, 1, col)
            c.rect(int(x) + 1, h - 2, w - 2, 1, col)
            c.rect(int(x) + 1, 1, 1, h - 2, col)
            c.rect(int(x) + w - 2, 1, 1, h - 2, col)
            if tick:
                z.g_tick(c, x, w, h, col)
        return g
    z.strip(out('dialog', 'btn_notcheck_dis_nor_hot_pre.png'), 14, 14, g_box(False))
    z.strip(out('dialog', 'btn_check_dis_nor_hot_pre.png'), 14, 14, g_box(True), checked=True)
    # The central-control page: the export button and a module row's delete button
    z.strip(out('dialog', 'btn_daochu_dis_nor_hot_pre.png'), 18, 18, z.g_upload)
    z.strip(out('monitoredit', 'btn_deleteping_dis_nor_hot_pre.png'), 14, 14, z.g_trash)
    # The Excel page editor's take-the-canvas-size button and the lottery editor's add-award button
    z.strip(out('dialog', 'btn_yijianhuoqu_dis_nor_hot_pre.png'), 18, 18, z.g_canvas_fill)
    z.strip(out('dialog', 'btn_add_dis_nor_hot_pre.png'), 18, 18, z.g_plus)


if __name__ == '__main__':
    main()
