"""Looks at screenshots in PPM form (`import -window root ppm:FILE`).

  screen.py stats FILE [X Y W H]   prints "black=N white=N colored=N total=N"
                                    for the whole picture or the rectangle
  screen.py diff A B [X Y W H]     prints the number of pixels that differ,
                                    in the whole picture or the rectangle

A pixel is coloured when its channels are not all equal (grey levels, black
and white are not)."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maxval != 255:
        sys.exit(f"screen.py: {path} is not an 8-bit binary PPM")
    return width, height, data[pos:pos + width * height * 3]


def stats(path, rect=None):
    width, height, px = read_ppm(path)
    x0, y0, w, h = rect if rect else (0, 0, width, height)
    black = white = colored = 0
    for y in range(y0, min(y0 + h, height)):
        row = px[(y * width + x0) * 3:(y * width + min(x0 + w, width)) * 3]
        for i in range(0, len(row), 3):
            r, g, b = row[i], row[i + 1], row[i + 2]
            if r == g == b:
                if r == 0:
                    black += 1
                elif r == 255:
                    white += 1
            else:
                colored += 1
    total = max(0, min(w, width - x0)) * max(0, min(h, height - y0))
    print(f"black={black} white={white} colored={colored} total={total}")


def diff(a, b, rect=None):
    wa, ha, pa = read_ppm(a)
    wb, hb, pb = read_ppm(b)
    if (wa, ha) != (wb, hb):
        print(wa * ha)
        return
    x0, y0, w, h = rect if rect else (0, 0, wa, ha)
    changed = 0
    for y in range(y0, min(y0 + h, ha)):
        start, end = (y * wa + x0) * 3, (y * wa + min(x0 + w, wa)) * 3
        changed += sum(1 for i in range(start, end, 3) if pa[i:i + 3] != pb[i:i + 3])
    print(changed)


if sys.argv[1:2] == ["stats"] and len(sys.argv) in (3, 7):
    stats(sys.argv[2], tuple(int(v) for v in sys.argv[3:7]) if len(sys.argv) == 7 else None)
elif sys.argv[1:2] == ["diff"] and len(sys.argv) in (4, 8):
    diff(sys.argv[2], sys.argv[3], tuple(int(v) for v in sys.argv[4:8]) if len(sys.argv) == 8 else None)
else:
    sys.exit(__doc__)
