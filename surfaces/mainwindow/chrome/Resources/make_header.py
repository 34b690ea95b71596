#!/usr/bin/env python3
"""Draws the title bar's window buttons and the lock toggle with the toolkit's picture helpers.

Run from this folder; writes the PNG strips into header/ and control/.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'toolkit', 'Resources'))
import make_pictures as mp  # noqa: E402


def g_minimise(c, x, w, h, col):
    m = int(w * 0.3)
    c.rect(x + m, h // 2, w - 2 * m, 2, col)


def g_help(c, x, w, h, col):
    c.ring(x + w / 2, h / 2, w * 0.22, 1.6, col)
    c.disc(x + w / 2, h / 2 + w * 0.09, 1.6, col)
    c.rect(int(x + w / 2) - 1, int(h / 2 - w * 0.08), 2, int(w * 0.12), col)


def g_lock(c, x, w, h, col):
    c.round_rect(x + int(w * 0.25), int(h * 0.45), int(w * 0.5), int(h * 0.4), 2, col)
    c.ring(x + w / 2, h * 0.42, w * 0.17, 2, col)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    header = os.path.join(here, 'header')
    control = os.path.join(here, 'control')
    mp.strip(os.path.join(header, 'btn_top_guanbi_nor_hot_press.png'), 40, 40, mp.g_close)
    mp.strip(os.path.join(header, 'btn_top_quanping_nor_hot_press.png'), 40, 40, mp.g_restore)
    mp.strip(os.path.join(header, 'btn_top_chuangkouhua_nor_hot_press.png'), 40, 40, mp.g_max)
    mp.strip(os.path.join(header, 'btn_top_zuixiaohua_nor_hot_press.png'), 40, 40, g_minimise)
    mp.strip(os.path.join(header, 'btn_top_bangzhu_nor_hot_press.png'), 40, 40, g_help)
    mp.strip(os.path.join(control, 'btn_suoding_dis_nor_hot_press.png'), 32, 32, g_lock)


if __name__ == '__main__':
    main()
