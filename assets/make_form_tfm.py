#!/usr/bin/env python3
"""Turns the readable Form.tfm source into the 68-byte file the program reads."""
import struct
import sys


def main(source, target):
    words = []
    with open(source, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            kind, _, value = line.partition(" ")
            if kind == "rgb":
                r, g, b = (int(p) for p in value.split(","))
                if not all(0 <= c <= 255 for c in (r, g, b)):
                    sys.exit(f"{source}:{number}: colour part out of 0..255")
                words.append(r | g << 8 | b << 16)
            elif kind == "int":
                words.append(int(value))
            else:
                sys.exit(f"{source}:{number}: expected 'rgb R,G,B' or 'int N'")
    if len(words) != 17:
        sys.exit(f"{source}: {len(words)} words, Form.tfm needs exactly 17")
    data = struct.pack("<17i", *words)
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_form_tfm.py SOURCE TARGET")
    main(sys.argv[1], sys.argv[2])
