#!/usr/bin/env python3
"""Draws the central-control pages' pictures: the plus of the add buttons.

Run from this folder; writes the PNG files into centerControl/.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'ui', 'toolkit', 'Resources'))
import make_pictures as mp  # noqa: E402

PLUS = (94, 166, 255, 255)


def add_icon(path):
    c = mp.Canvas(12, 12)
    c.rect(5, 1, 2, 10, PLUS)
    c.rect(1, 5, 10, 2, PLUS)
    c.png(path)


if __name__ == '__main__':
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    add_icon(os.path.join('centerControl', 'icon_add.png'))
