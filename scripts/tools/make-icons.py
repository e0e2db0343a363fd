#!/usr/bin/env python3
"""Draws the app icons (a rounded accent square with a white caret bar) as PNG, ICO and ICNS."""
import struct, zlib, pathlib

ACCENT = (0x6b, 0x5d, 0x4f)

def pixel(x, y, n):
    r = n * 0.2
    cx = min(max(x, r), n - 1 - r); cy = min(max(y, r), n - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    if n * 0.3 <= x <= n * 0.7 and n * 0.44 <= y <= n * 0.56:
        return (255, 255, 255, 255)
    if n * 0.3 <= x <= n * 0.4 and n * 0.25 <= y <= n * 0.75:
        return (255, 255, 255, 255)
    return ACCENT + (255,)

def png(n):
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(x, y, n)) for x in range(n)) for y in range(n))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))

def ico(data, n):
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), 22) + data

def icns(data):
    body = b'ic07' + struct.pack('>I', len(data) + 8) + data
    return b'icns' + struct.pack('>I', len(body) + 8) + body

out = pathlib.Path(__file__).resolve().parents[2] / 'assets'
(out / 'icons').mkdir(parents=True, exist_ok=True)
for name, n in [('icons/32x32.png', 32), ('icons/128x128.png', 128), ('icons/128x128@2x.png', 256),
                ('icon-192.png', 192), ('icon-512.png', 512)]:
    (out / name).write_bytes(png(n))
(out / 'icons/icon.ico').write_bytes(ico(png(32), 32))
(out / 'icons/icon.icns').write_bytes(icns(png(128)))
