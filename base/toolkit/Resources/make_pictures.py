#!/usr/bin/env python3
"""Draws the toolkit's button strips, icons, shadow pieces and the loading animation.

Run from this folder; writes the PNG and GIF files next to it. Strips hold four frames side by
side: disabled, normal, hover, pressed.
"""
import math
import os
import struct
import zlib


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(bg) for _ in range(w * h)]

    def blend(self, x, y, c, a=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        a = a * c[3] / 255.0
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] / 255.0 * (1 - a)
        for i in range(3):
            src = c[i] * a
            dst = p[i] * p[3] / 255.0 * (1 - a)
            p[i] = int(round((src + dst) / out_a)) if out_a > 0 else 0
        p[3] = int(round(out_a * 255))

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.blend(i, j, c)

    def shape(self, x0, y0, w, h, c, inside):
        # inside(px, py) -> coverage 0..1, sampled 4x4 per pixel
        for j in range(y0, y0 + h):
            for i in range(x0, x0 + w):
                cov = 0.0
                for sy in range(4):
                    for sx in range(4):
                        cov += inside(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4)
                if cov:
                    self.blend(i, j, c, cov / 16)

    def disc(self, cx, cy, r, c):
        self.shape(int(cx - r - 1), int(cy - r - 1), int(2 * r + 3), int(2 * r + 3), c,
                   lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0)

    def ring(self, cx, cy, r, t, c):
        self.shape(int(cx - r - 1), int(cy - r - 1), int(2 * r + 3), int(2 * r + 3), c,
                   lambda x, y: 1.0 if (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0)

    def line(self, x1, y1, x2, y2, t, c):
        def inside(x, y):
            dx, dy = x2 - x1, y2 - y1
            k = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / float(dx * dx + dy * dy)))
            return 1.0 if math.hypot(x - x1 - k * dx, y - y1 - k * dy) <= t / 2.0 else 0.0
        self.shape(int(min(x1, x2) - t), int(min(y1, y2) - t), int(abs(x2 - x1) + 2 * t + 2),
                   int(abs(y2 - y1) + 2 * t + 2), c, inside)

    def round_rect(self, x, y, w, h, r, c):
        def inside(px, py):
            cx = min(max(px, x + r), x + w - r)
            cy = min(max(py, y + r), y + h - r)
            return 1.0 if (px - cx) ** 2 + (py - cy) ** 2 <= r * r and x <= px <= x + w and y <= py <= y + h else 0.0
        self.shape(int(x), int(y), int(w) + 1, int(h) + 1, c, inside)

    def png(self, path):
        raw = b''.join(b'\x00' + bytes(v for p in self.px[j * self.w:(j + 1) * self.w] for v in p)
                       for j in range(self.h))
        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n')
            f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
            f.write(chunk(b'IEND', b''))


# Frame looks: disabled, normal, hover, pressed
SHADES = [(110, 110, 110, 255), (200, 204, 210, 255), (255, 255, 255, 255), (38, 135, 254, 255)]
FILLS = [(60, 60, 62, 255), (78, 78, 80, 255), (94, 166, 255, 255), (22, 102, 201, 255)]


def strip(path, fw, fh, glyph, filled=False):
    c = Canvas(fw * 4, fh)
    for k in range(4):
        if filled:
            c.round_rect(k * fw + 1, 1, fw - 2, fh - 2, 3, FILLS[k])
        glyph(c, k * fw, fw, fh, SHADES[k] if not filled else (255, 255, 255, 255 if k else 140))
    c.png(path)


def g_close(c, x, w, h, col):
    m = w * 0.3
    c.line(x + m, m, x + w - m, h - m, 2, col)
    c.line(x + w - m, m, x + m, h - m, 2, col)


def g_max(c, x, w, h, col):
    m = int(w * 0.28)
    c.rect(x + m, m, w - 2 * m, 2, col)
    c.rect(x + m, h - m - 1, w - 2 * m, 1, col)
    c.rect(x + m, m, 1, h - 2 * m, col)
    c.rect(x + w - m - 1, m, 1, h - 2 * m, col)


def g_restore(c, x, w, h, col):
    m = int(w * 0.3)
    c.rect(x + m + 3, m - 2, w - 2 * m, 1, col)
    c.rect(x + w - m + 2, m - 2, 1, h - 2 * m, col)
    g_max(c, x - 1, w - 2, h + 2, col)


def g_box(checked):
    def g(c, x, w, h, col):
        c.rect(x + 2, 2, w - 4, 1, col)
        c.rect(x + 2, h - 3, w - 4, 1, col)
        c.rect(x + 2, 2, 1, h - 4, col)
        c.rect(x + w - 3, 2, 1, h - 4, col)
        if checked:
            c.line(x + 4.5, h / 2.0, x + w / 2.0 - 1, h - 5, 2, (38, 135, 254, 255))
            c.line(x + w / 2.0 - 1, h - 5, x + w - 4.5, 4.5, 2, (38, 135, 254, 255))
    return g


def g_radio(checked):
    def g(c, x, w, h, col):
        c.ring(x + w / 2.0, h / 2.0, w / 2.0 - 1.5, 1.2, col)
        if checked:
            c.disc(x + w / 2.0, h / 2.0, w / 4.0 - 0.5, (38, 135, 254, 255))
    return g


def g_play(c, x, w, h, col):
    def inside(px, py):
        lx = px - x - w * 0.36
        return 1.0 if 0 <= lx <= w * 0.36 and abs(py - h / 2.0) <= (w * 0.36 - lx) * 0.6 else 0.0
    c.shape(x, 0, w, h, col, inside)


def g_pause(c, x, w, h, col):
    c.rect(x + int(w * 0.34), int(h * 0.3), max(2, w // 9), int(h * 0.4), col)
    c.rect(x + int(w * 0.56), int(h * 0.3), max(2, w // 9), int(h * 0.4), col)


def g_stop(c, x, w, h, col):
    s = int(w * 0.34)
    c.rect(x + (w - s) // 2, (h - s) // 2, s, s, col)


def g_voice(mute):
    def g(c, x, w, h, col):
        c.rect(x + int(w * 0.25), int(h * 0.4), int(w * 0.12), int(h * 0.2), col)
        def inside(px, py):
            lx = px - x - w * 0.37
            return 1.0 if 0 <= lx <= w * 0.18 and abs(py - h / 2.0) <= h * 0.1 + lx * 0.9 else 0.0
        c.shape(x, 0, w, h, col, inside)
        if mute:
            c.line(x + w * 0.62, h * 0.38, x + w * 0.78, h * 0.62, 2, col)
            c.line(x + w * 0.78, h * 0.38, x + w * 0.62, h * 0.62, 2, col)
        else:
            c.ring(x + w * 0.55, h / 2.0, w * 0.2, 1.5, col)
    return g


def g_list(open_):
    def g(c, x, w, h, col):
        if open_:
            c.line(x + w * 0.25, h * 0.4, x + w * 0.5, h * 0.65, 2, col)
            c.line(x + w * 0.5, h * 0.65, x + w * 0.75, h * 0.4, 2, col)
        else:
            c.line(x + w * 0.25, h * 0.6, x + w * 0.5, h * 0.35, 2, col)
            c.line(x + w * 0.5, h * 0.35, x + w * 0.75, h * 0.6, 2, col)
    return g


def icon(path, col, glyph):
    c = Canvas(36, 36)
    c.disc(18, 18, 16, col)
    glyph(c)
    c.png(path)


def shadow_pieces(folder, prefix, tint):
    # Shadow along the top side; the frame lies below (y grows towards the frame)
    s = 18
    def alpha(y):
        return int(tint[3] * (y / float(s)) ** 2)
    def piece(name, corner):
        c = Canvas(s, s)
        for y in range(s):
            for x in range(s):
                if corner:
                    d = min(1.0, math.hypot(s - x, s - y) / s)
                    a = int(tint[3] * (1 - d) ** 2)
                else:
                    a = alpha(y)
                c.px[y * s + x] = [tint[0], tint[1], tint[2], a]
        c.png(os.path.join(folder, name))
    piece(prefix + 'yuanjiao.png', True)
    piece(prefix + 'yuanjiao2.png', False)
    piece(prefix + 'zhi.png', False)
    piece(prefix + 'yuanjiao3.png', False)


def gif(path, frames, w, h, palette):
    """frames: lists of palette indexes (w*h). Uncompressed-LZW GIF, looped."""
    def lzw(indexes):
        # 8-bit codes with a clear code before every 254 pixels keeps the code size fixed at 9 bits
        clear, end = 256, 257
        bits, nbits, out = 0, 0, bytearray()
        def emit(code):
            nonlocal bits, nbits
            bits |= code << nbits
            nbits += 9
            while nbits >= 8:
                out.append(bits & 0xff)
                bits >>= 8
                nbits -= 8
        for i, v in enumerate(indexes):
            if i % 254 == 0:
                emit(clear)
            emit(v)
        emit(end)
        if nbits:
            out.append(bits & 0xff)
        data = bytearray([8])
        for i in range(0, len(out), 255):
            block = out[i:i + 255]
            data += bytes([len(block)]) + block
        return bytes(data + b'\x00')
    pal = b''.join(bytes(c) for c in palette) + b'\x00\x00\x00' * (256 - len(palette))
    with open(path, 'wb') as f:
        f.write(b'GIF89a' + struct.pack('<HHBBB', w, h, 0xf7, 0, 0) + pal)
        f.write(b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00')
        for fr in frames:
            f.write(b'\x21\xf9\x04\x05' + struct.pack('<H', 10) + b'\x00\x00')
            f.write(b'\x2c' + struct.pack('<HHHHB', 0, 0, w, h, 0) + lzw(fr))
        f.write(b'\x3b')


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    def out(*parts):
        folder = os.path.join(root, *parts[:-1])
        os.makedirs(folder, exist_ok=True)
        return os.path.join(folder, parts[-1])

    strip(out('dialog', 'btn_close_dis_nor_hot_pre.png'), 24, 24, g_close)
    strip(out('dialog', 'btn_zuidahua_dis_nor_hot_pre.png'), 24, 24, g_max)
    strip(out('dialog', 'btn_huanyuan_dis_nor_hot_pre.png'), 24, 24, g_restore)
    icon(out('dialog', 'icon_xunwen.png'), (38, 135, 254, 255),
         lambda c: (c.ring(18, 15, 6, 2.2, (255, 255, 255, 255)), c.rect(12, 10, 6, 6, (38, 135, 254, 255)),
                    c.rect(17, 20, 2, 4, (255, 255, 255, 255)), c.disc(18, 27, 1.5, (255, 255, 255, 255))))
    icon(out('dialog', 'icon_info.png'), (55, 157, 157, 255),
         lambda c: (c.disc(18, 10, 2, (255, 255, 255, 255)), c.rect(16, 15, 4, 13, (255, 255, 255, 255))))
    icon(out('dialog', 'icon_jinggao.png'), (188, 142, 54, 255),
         lambda c: (c.rect(16, 8, 4, 13, (255, 255, 255, 255)), c.disc(18, 26, 2, (255, 255, 255, 255))))
    icon(out('dialog', 'icon_cuowu.png'), (185, 83, 90, 255),
         lambda c: (c.line(12, 12, 24, 24, 3, (255, 255, 255, 255)), c.line(24, 12, 12, 24, 3, (255, 255, 255, 255))))
    shadow_pieces(os.path.dirname(out('dialog', 'x')), 'icon_tan', (0, 0, 0, 120))
    shadow_pieces(os.path.dirname(out('dialog', 'x')), 'icon_seltan', (38, 135, 254, 150))

    # Loading animation: eight dots, one lit, turning
    w, h = 80, 21
    palette = [(0, 0, 0), (60, 60, 60), (38, 135, 254), (255, 255, 255)]
    frames = []
    for f in range(8):
        c = [0] * (w * h)
        for k in range(8):
            cx, cy = 8 + k * 9, 10
            for y in range(h):
                for x in range(w):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= 9:
                        c[y * w + x] = 2 if k == f else 1
        frames.append(c)
    gif(out('dialog', 'loading.gif'), frames, w, h, palette)

    strip(out('settingPanel', 'btn_notcheck_dis_nor_hot_pre.png'), 16, 16, g_box(False))
    strip(out('settingPanel', 'btn_check_dis_nor_hot_pre.png'), 16, 16, g_box(True))
    strip(out('public', 'btn_notradio_dis_nor_hot_pre.png'), 16, 16, g_radio(False))
    strip(out('public', 'btn_selradio_dis_nor_hot_pre.png'), 16, 16, g_radio(True))

    def bgcolor(c, x, w, h, col):
        c.line(x + 6, h - 8, x + w / 2.0, 4, 2, col)
        c.line(x + w / 2.0, 4, x + w - 6, h - 8, 2, col)
        c.line(x + 9, h - 12, x + w - 9, h - 12, 2, col)
    strip(out('subtitledialog', 'icon_bgcolor.png'), 24, 24, bgcolor)

    pp = ('PlayProgressItem',)
    strip(out(*pp, 'btn_bofang_dis_nor_hot_press.png'), 32, 32, g_play)
    strip(out(*pp, 'btn_stop_dis_nor_hot_press.png'), 32, 32, g_stop)
    strip(out(*pp, 'btn_openlist_dis_nor_hot_pre.png'), 18, 18, g_list(False))
    strip(out(*pp, 'btn_closelist_dis_nor_hot_pre.png'), 18, 18, g_list(True))
    marker = Canvas(6, 10)
    marker.rect(2, 0, 2, 10, (235, 214, 109, 255))
    marker.rect(0, 0, 6, 2, (235, 214, 109, 255))
    marker.png(out(*pp, 'icon_bofangjiedian.png'))

    # Port kinds side by side, each a four-frame strip of 36 x 36 frames
    kinds = [(120, 120, 120, 255), (55, 157, 157, 255), (38, 135, 254, 255), (188, 142, 54, 255)]
    port = Canvas(4 * 4 * 36, 36)
    for k, col in enumerate(kinds):
        for f in range(4):
            x = (k * 4 + f) * 36
            shade = [0.45, 0.8, 1.0, 0.65][f]
            port.round_rect(x + 3, 3, 30, 30, 4, tuple(int(v * shade) for v in col[:3]) + (255,))
            port.ring(x + 18, 18, 7, 2, (255, 255, 255, 255 if f else 120))
    port.png(out('ZComboBoxButton', 'btn_zeta_inoutput.png'))

    strip(out('display', 'btn_touchclose_dis_nor_hot_pre.png'), 52, 52, g_close)
    strip(out('display', 'btn_stop_dis_nor_hot_pre.png'), 50, 50, g_stop)
    strip(out('display', 'btn_voice_dis_nor_hot_pre.png'), 40, 40, g_voice(False))
    strip(out('display', 'btn_novoice_dis_nor_hot_pre.png'), 40, 40, g_voice(True))
    strip(out('display', 'btn_play_dis_nor_hot_pre.png'), 50, 50, g_play)
    strip(out('display', 'btn_pause_dis_nor_hot_pre.png'), 50, 50, g_pause)
    dot = Canvas(16, 16)
    dot.disc(8, 8, 7, (255, 255, 255, 255))
    dot.disc(8, 8, 3, (38, 135, 254, 255))
    dot.png(out('display', 'icon_sliderdoat.png'))
    fail = Canvas(40, 40)
    fail.rect(0, 0, 40, 40, (85, 85, 85, 255))
    fail.rect(4, 4, 32, 32, (0, 0, 0, 0))
    fail.png(out('display', 'img_failfile.png'))

    mask = Canvas(64, 64)
    mask.rect(0, 0, 64, 64, (0, 0, 0, 150))
    mask.ring(32, 32, 14, 3, (255, 255, 255, 220))
    mask.rect(31, 22, 3, 12, (255, 255, 255, 220))
    mask.png(out('mediaItem', 'medialib_mask_background.png'))


if __name__ == '__main__':
    main()
