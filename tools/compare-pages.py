#!/usr/bin/env python3
"""Compares the grey pages pdftoppm wrote as DIR/a-N.pgm and DIR/b-N.pgm, page by page.

A pixel differs when its grey values are more than 64 apart (anti-aliasing at a glyph's edge
moves by less); a page passes when at most 0.1% of its pixels differ. Prints one line for the
printout: its pages, the worst page and its share of differing pixels. Exit 1 when a page fails.
"""
import glob
import os
import sys

THRESHOLD = 64
TOLERANCE = 0.001


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P5 header: magic, width, height, maxval, each followed by white space.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P5" or int(fields[3]) > 255:
        raise ValueError(f"{path}: not an 8-bit PGM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height]


def main():
    work, name = sys.argv[1], sys.argv[2]
    pages = sorted(glob.glob(os.path.join(work, "a-*.pgm")))
    worst, worst_page, failed = 0.0, 0, False
    for page_a in pages:
        page_b = page_a.replace(os.sep + "a-", os.sep + "b-")
        number = int(page_a.rsplit("-", 1)[1].split(".")[0])
        wa, ha, a = read_pgm(page_a)
        wb, hb, b = read_pgm(page_b)
        if (wa, ha) != (wb, hb):
            print(f"{name}: page {number} is {wa}x{ha} before, {wb}x{hb} after")
            failed = True
            continue
        differing = sum(1 for x, y in zip(a, b) if abs(x - y) > THRESHOLD)
        share = differing / float(wa * ha)
        if share > worst:
            worst, worst_page = share, number
        failed = failed or share > TOLERANCE
    verdict = "DIFFERS" if failed else "same"
    where = f", worst page {worst_page}" if worst_page else ""
    print(f"{name}: {len(pages)} pages {verdict} ({worst * 100:.4f}% pixels differ{where})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
