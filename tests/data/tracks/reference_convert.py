#!/usr/bin/env python3
"""Independent reference for the track, radii and forecast file formats.

Written from the format description alone (not from the C++ converters), it produced the
golden files in this folder and the expected summaries in tests/tracks/. Run once by hand:
    python3 reference_convert.py <atcf folder> <out folder> [forecast files...]
"""
import os
import re
import struct
import sys

FULL_BLANK = "\u3000".encode()
NUMBER = re.compile(rb"[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?")


def f32(x):
    try:
        return struct.unpack("f", struct.pack("f", x))[0]
    except OverflowError:
        return float("inf") if x > 0 else float("-inf")


def g6(x):
    return ("%.6g" % f32(x)).encode()


def trim(b):
    while True:
        if b.startswith(b" "):
            b = b[1:]
        elif b.startswith(FULL_BLANK):
            b = b[3:]
        else:
            break
    while True:
        if b.endswith(b" "):
            b = b[:-1]
        elif b.endswith(FULL_BLANK):
            b = b[:-3]
        else:
            break
    return b


def num(b):
    m = NUMBER.match(b)
    return float(m.group(0)) if m else 0.0


def split(b, sep, limit=0):
    if not b:
        return []
    parts = b.split(sep)
    if parts[-1] == b"":
        parts.pop()
    return parts[:limit] if limit else parts


def lines(text):
    return text.replace(b"\r", b"").split(b"\n")


def coord(field, neg):
    v = f32(f32(num(field)) / 10.0)
    if neg in field:
        v = -v
    s = g6(v)
    return s if b"." in s else s + b".0"


def region(lat, lon):
    south = lat[-1:].upper() == b"S"
    west = lon[-1:].upper() == b"W"
    l = num(lon) / 10.0
    if not south and not west:
        return 2 if 100.0 - l > 1e-7 else 0
    if not south and west:
        return 0 if l - 140.0 > 1e-7 else 1
    if south and not west:
        return 2
    return 2 if l - 60.0 > 1e-7 else 1


def summary(text):
    sid, name, first, last, peak, low, ace = b"", b"", b"", b"", 0, 0, 0.0
    prev = None
    for line in lines(text):
        f = [trim(x) for x in split(line, b",")]
        if len(f) < 9:
            continue
        sid = f[0] + f[1]
        key = f[2] + f[3].rjust(2, b"0")
        if len(f) >= 28 and f[27]:
            name = f[27]
        if key != prev:
            typ = f[10].upper() if len(f) >= 11 else b""
            wind = num(f[8])
            r = region(f[6], f[7])
            sub = typ in (b"SS", b"SD")
            ok = wind >= 24 and typ not in (b"MD", b"LO", b"DB", b"EX", b"WV", b"PT", b"ET")
            if r == 0 and sub:
                ok = False
            if r == 2 and (wind < 34 or sub):
                ok = False
            if ok:
                if not first:
                    first = key
                last = key
                if wind >= 34 and not sub and key[-4:] in (b"0000", b"0600", b"1200", b"1800"):
                    ace = f32(ace + (wind / 100.0) ** 2)
                if wind > peak:
                    peak = int(wind)
                if len(f) >= 10:
                    p = num(f[9])
                    if (p < low or low <= 0) and p > 0:
                        low = int(p)
        prev = key
    return (sid, name, first, last, peak, low, ace) if sid else None


def to_tcl(text):
    s = summary(text)
    if s:
        out = b"@ TCL 1.1 " + b" ".join(s[:4] + (str(s[4]).encode(), str(s[5]).encode(), g6(s[6]))) + b"\r\n"
    else:
        out = b"@ TCL 1.1\r\n"
    prev = None
    for line in lines(text):
        f = [trim(x) for x in split(line, b",", 48)]
        n = len(f)
        if n < 4:
            continue
        key = f[2] + f[3]
        if key == prev:
            continue
        prev = key
        tok = [f[0] + f[1], f[22] if n >= 23 else b"", f[2] + (f[3] or b"00")]
        if n >= 7:
            tok.append(coord(f[6], b"S"))
        if n >= 8:
            tok.append(coord(f[7], b"W"))
        if n >= 9:
            tok.append(g6(num(f[8])))
        if n >= 10:
            tok.append(g6(num(f[9])))
        if n >= 11:
            tok.append(f[10])
        if n >= 28:
            tok += [f[27], f[20]]
        out += b"".join(t + b" " for t in tok) + b"\r\n"
    return out


def to_rad(text, mode):
    fixes = []  # [key, lat, lon, type, wind, [groups]]
    prev = None
    for line in lines(text):
        f = [trim(x) for x in split(line, b",", 48)]
        if len(f) < 17:
            continue
        key = f[2] + f[3] + b"+" + f[5]
        if key != prev:
            fixes.append([key, None, None, None, None, []])
        prev = key
        fix = fixes[-1]
        if num(f[11]) < 1 or not f[12]:
            continue
        if not fix[5]:
            fix[1:5] = [coord(f[6], b"S"), coord(f[7], b"W"), f[10], num(f[8])]
        if f[12] == b"NEQ":
            q = b",".join(f[13:17])
        elif f[12] == b"AAA":
            q = b",".join([f[13]] * 4)
        else:
            q = fix[5][-1][1] if fix[5] else b""
        fix[5].append((f[11], q))

    def line_of(fx):
        return b" ".join([fx[0], fx[1], fx[2]] + [b for g in fx[5] for b in g]) + b"\r\n"

    with_radii = [fx for fx in fixes if fx[5]]
    if mode == 0:
        return b"".join(line_of(fx) for fx in with_radii)
    if mode == 1:
        return line_of(fixes[-1]) if fixes and fixes[-1][5] else b""
    bad = (b"LO", b"DB", b"EX", b"WV", b"PT", b"ET", b"MD")
    return b"".join(line_of(fx) for fx in with_radii if fx[3] not in bad and fx[4] >= 24)


def to_log(text):
    out = b""
    prev = b""
    for line in lines(text):
        f = [trim(x) for x in split(line, b",", 48)]
        n = len(f)
        if n < 8:
            continue
        if f[5] == prev:
            continue
        prev = f[5]
        tok = [f[0] + f[1], f[2], b"P+" + f[5], coord(f[6], b"S"), coord(f[7], b"W")]
        if n >= 9:
            tok.append(g6(num(f[8])))
        if n >= 10:
            tok.append(g6(num(f[9])))
        s = b"".join(t + b" " for t in tok)
        if n >= 11:
            s += f[10] or b"XX"
        out += s + b"\r\n"
    return out


def main():
    src, dst = sys.argv[1], sys.argv[2]
    for name in sorted(os.listdir(src)):
        stem, ext = os.path.splitext(name)
        if ext != ".dat":
            continue
        text = open(os.path.join(src, name), "rb").read()
        open(os.path.join(dst, stem + ".tcl"), "wb").write(to_tcl(text))
        for mode, label in ((0, "all"), (1, "last"), (2, "tropical")):
            open(os.path.join(dst, "%s.%s.rad" % (stem, label)), "wb").write(to_rad(text, mode))
        s = summary(text)
        print(stem, [x.decode() if isinstance(x, bytes) else x for x in s[:6]], "%.6g" % s[6])
    for path in sys.argv[3:]:
        text = open(path, "rb").read()
        stem = os.path.splitext(os.path.basename(path))[0]
        open(os.path.join(dst, stem + ".log"), "wb").write(to_log(text))
        open(os.path.join(dst, stem + ".all.rad"), "wb").write(to_rad(text, 0))


if __name__ == "__main__":
    main()
