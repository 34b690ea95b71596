#!/usr/bin/env python3
"""Draws the tool bar, status bar and start page pictures with the toolkit's picture helpers.

Run from this folder; writes the PNG files into toolbar/, control/, footer/, project/,
monitoredit/, mediaItem/ and the tablet panel's button plate in header/.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'toolkit', 'Resources'))
import make_pictures as mp  # noqa: E402

GREEN = (0, 255, 211, 255)
YELLOW = (239, 227, 95, 255)
RED = (236, 53, 53, 255)
GREY = (140, 140, 140, 255)


def g_page(mark):
    def g(c, x, w, h, col):
        c.rect(x + int(w * 0.28), int(h * 0.2), int(w * 0.44), 2, col)
        c.rect(x + int(w * 0.28), int(h * 0.78), int(w * 0.44), 2, col)
        c.rect(x + int(w * 0.28), int(h * 0.2), 2, int(h * 0.6), col)
        c.rect(x + int(w * 0.7), int(h * 0.2), 2, int(h * 0.6), col)
        mark(c, x, w, h, col)
    return g


def m_plus(c, x, w, h, col):
    c.rect(x + int(w * 0.4), int(h * 0.48), int(w * 0.22), 2, col)
    c.rect(x + int(w * 0.5), int(h * 0.38), 2, int(h * 0.22), col)


def m_arrow(c, x, w, h, col):
    c.line(x + w * 0.5, h * 0.35, x + w * 0.5, h * 0.62, 2, col)
    c.line(x + w * 0.4, h * 0.45, x + w * 0.5, h * 0.35, 2, col)
    c.line(x + w * 0.6, h * 0.45, x + w * 0.5, h * 0.35, 2, col)


def m_disk(c, x, w, h, col):
    c.rect(x + int(w * 0.38), int(h * 0.55), int(w * 0.26), int(h * 0.15), col)


def g_zoom(plus):
    def g(c, x, w, h, col):
        c.ring(x + w * 0.45, h * 0.45, w * 0.22, 2, col)
        c.line(x + w * 0.6, h * 0.6, x + w * 0.78, h * 0.78, 2, col)
        c.rect(x + int(w * 0.36), int(h * 0.44), int(w * 0.2), 2, col)
        if plus:
            c.rect(x + int(w * 0.45), int(h * 0.35), 2, int(h * 0.2), col)
    return g


def g_origin(c, x, w, h, col):
    c.ring(x + w / 2, h / 2, w * 0.25, 2, col)
    c.disc(x + w / 2, h / 2, 2.5, col)


def g_fps(open_):
    def g(c, x, w, h, col):
        c.rect(x + int(w * 0.22), int(h * 0.3), int(w * 0.56), int(h * 0.4), col)
        c.rect(x + int(w * 0.26), int(h * 0.34), int(w * 0.48), int(h * 0.32), (40, 40, 40, 255))
        if open_:
            c.rect(x + int(w * 0.3), int(h * 0.45), int(w * 0.4), 3, GREEN)
    return g


def g_sun(c, x, w, h, col):
    c.disc(x + w / 2, h / 2, w * 0.14, col)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        c.line(x + w / 2 + dx * w * 0.22, h / 2 + dy * h * 0.22, x + w / 2 + dx * w * 0.32, h / 2 + dy * h * 0.32, 2, col)


def g_screen(on):
    def g(c, x, w, h, col):
        c.rect(x + int(w * 0.22), int(h * 0.25), int(w * 0.56), 2, col)
        c.rect(x + int(w * 0.22), int(h * 0.65), int(w * 0.56), 2, col)
        c.rect(x + int(w * 0.22), int(h * 0.25), 2, int(h * 0.4), col)
        c.rect(x + int(w * 0.76), int(h * 0.25), 2, int(h * 0.42), col)
        c.rect(x + int(w * 0.45), int(h * 0.67), int(w * 0.1), int(h * 0.1), col)
        if not on:
            c.line(x + w * 0.3, h * 0.3, x + w * 0.7, h * 0.62, 2, col)
    return g


def g_transfer(c, x, w, h, col):
    c.line(x + w * 0.25, h * 0.4, x + w * 0.75, h * 0.4, 2, col)
    c.line(x + w * 0.62, h * 0.3, x + w * 0.75, h * 0.4, 2, col)
    c.line(x + w * 0.25, h * 0.6, x + w * 0.75, h * 0.6, 2, col)
    c.line(x + w * 0.38, h * 0.7, x + w * 0.25, h * 0.6, 2, col)


def g_link(selected, backup):
    def g(c, x, w, h, col):
        tint = GREEN if selected else col
        c.ring(x + w * 0.38, h / 2, w * 0.13, 2, tint)
        c.ring(x + w * 0.62, h / 2, w * 0.13, 2, tint)
        if backup:
            c.rect(x + int(w * 0.45), int(h * 0.2), int(w * 0.1), 2, tint)
    return g


def g_refresh(c, x, w, h, col):
    c.ring(x + w / 2, h / 2, w * 0.22, 2, col)
    c.rect(x + int(w * 0.6), int(h * 0.22), int(w * 0.14), int(h * 0.12), (42, 42, 43, 0))
    c.line(x + w * 0.62, h * 0.22, x + w * 0.74, h * 0.3, 2, col)


def g_more(c, x, w, h, col):
    for k in (0.3, 0.5, 0.7):
        c.disc(x + w * k, h / 2, 1.4, col)


def g_gear(c, x, w, h, col):
    c.ring(x + w / 2, h / 2, w * 0.25, 2, col)
    c.disc(x + w / 2, h / 2, 1.5, col)


def g_host(c, x, w, h, col):
    c.rect(x + int(w * 0.2), int(h * 0.2), int(w * 0.6), int(h * 0.45), col)
    c.rect(x + int(w * 0.4), int(h * 0.7), int(w * 0.2), 2, col)


def g_delete(c, x, w, h, col):
    mp.g_close(c, x, w, h, col)


def g_folder(c, x, w, h, col):
    c.rect(x + int(w * 0.15), int(h * 0.3), int(w * 0.7), int(h * 0.5), col)
    c.rect(x + int(w * 0.15), int(h * 0.2), int(w * 0.3), int(h * 0.15), col)


def dot_icon(path, w, h, col, ring=False):
    c = mp.Canvas(w, h)
    if ring:
        c.ring(w / 2, h / 2, min(w, h) * 0.4, 2, col)
    else:
        c.round_rect(2, 3, w - 4, h - 6, 2, col)
    c.png(path)


def nothing_picture(path):
    c = mp.Canvas(218, 132)
    c.round_rect(40, 20, 138, 92, 8, (70, 72, 76, 255))
    c.round_rect(48, 28, 122, 60, 4, (43, 44, 46, 255))
    c.rect(84, 96, 50, 4, (100, 102, 106, 255))
    c.png(path)


def plate_strip(path, fw, fh):
    """Four frames of a text button's plate: disabled, normal, hover, pressed."""
    backs = [(48, 52, 60, 255), (45, 68, 98, 255), (58, 90, 130, 255), (30, 50, 76, 255)]
    c = mp.Canvas(fw * 4, fh)
    for k in range(4):
        c.round_rect(k * fw + 0.5, 0.5, fw - 1, fh - 1, 3, backs[k])
    c.png(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = {name: os.path.join(here, name) for name in ('toolbar', 'control', 'footer', 'project', 'monitoredit', 'mediaItem', 'header')}
    for path in folder.values():
        os.makedirs(path, exist_ok=True)
    tb = folder['toolbar']
    tool = [
        ('btn_xinjiangongcheng', g_page(m_plus)), ('btn_dakaigongcheng', g_page(m_arrow)),
        ('btn_baocuigongcheng', g_page(m_disk)), ('btn_fpsclose', g_fps(False)), ('btn_fpsopen', g_fps(True)),
        ('btn_liangdu', g_sun), ('btn_dakaixianshikou', g_screen(True)), ('btn_guanbixianshikou', g_screen(False)),
        ('btn_filetransfer', g_transfer), ('btn_annex', g_link(False, False)), ('btn_selannex', g_link(True, False)),
        ('btn_backup', g_link(False, True)), ('btn_selbackup', g_link(True, True)), ('btn_gengxin', g_refresh),
    ]
    for name, glyph in tool:
        mp.strip(os.path.join(tb, name + '_dis_nor_hot_pre.png'), 30, 30, glyph)
    ctl = folder['control']
    mp.strip(os.path.join(ctl, 'btn_fangda_dis_nor_hot_press.png'), 30, 30, g_zoom(True))
    mp.strip(os.path.join(ctl, 'btn_suoxiao_dis_nor_hot_press.png'), 30, 30, g_zoom(False))
    mp.strip(os.path.join(ctl, 'btn_huiyuandian_dis_nor_hot_press.png'), 30, 30, g_origin)
    ft = folder['footer']
    dot_icon(os.path.join(ft, 'icon_xianshi.png'), 18, 18, GREEN)
    dot_icon(os.path.join(ft, 'icon_xianshiyibu.png'), 18, 18, YELLOW)
    dot_icon(os.path.join(ft, 'icon_xianshierror.png'), 18, 18, RED)
    dot_icon(os.path.join(ft, 'icon_cong_nor.png'), 21, 16, GREEN)
    dot_icon(os.path.join(ft, 'icon_cong_shiyibu.png'), 21, 16, YELLOW)
    dot_icon(os.path.join(ft, 'icon_cong_error.png'), 21, 16, RED)
    dot_icon(os.path.join(ft, 'icon_linjie_nor.png'), 19, 18, GREEN, ring=True)
    dot_icon(os.path.join(ft, 'icon_linjie_error.png'), 19, 18, GREY, ring=True)
    mp.strip(os.path.join(ft, 'btn_more_dis_nor_hot_press.png'), 18, 18, g_more)
    mp.strip(os.path.join(ft, 'btn_zhuduan_dis_nor_hot_press.png'), 24, 18, g_host)
    mp.strip(os.path.join(ft, 'btn_set_dis_nor_hot_press.png'), 17, 16, g_gear)
    nothing_picture(os.path.join(folder['project'], 'icon_nothing.png'))
    mp.strip(os.path.join(folder['monitoredit'], 'btn_deleteping_dis_nor_hot_pre.png'), 14, 14, g_delete)
    mp.strip(os.path.join(folder['mediaItem'], 'btn_openpath_delete_dis_nor_hot_press.png'), 16, 14, g_folder)
    plate_strip(os.path.join(folder['header'], 'btn_selectlock_dis_nor_hot_pre.png'), 72, 20)


if __name__ == '__main__':
    main()
