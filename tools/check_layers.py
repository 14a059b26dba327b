#!/usr/bin/env python3
"""Checks which way the program's folders include each other.

The layers come from the build (VANTOREL_LAYERS in cmake/Sources.cmake), bottom to top, as
folder:layer pairs. A product file (tests, bench and tools are not product code) may include its
own layer or a lower one, never a higher one; a Qt-free file (outside a ui/ folder) includes no
ui/ header and no Qt header; core code (a file straight in a folder, <folder>/*.cpp and *.h)
includes no draw/ header, since the drawing library is built on the core. With --readme, checks instead that the README's layer table lists
the same folders on the same layers, in the same order.
Prints every offence and exits 1 when there is one.

  check_layers.py ROOT --layers platform:0 tracks:1 ...
  check_layers.py ROOT --layers platform:0 tracks:1 ... --readme README.md
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A row of the README's table: "| 0 | `platform/` | what it holds |".
README_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([^`/]+)/`\s*\|")


def parse_layers(pairs: list[str]) -> dict[str, int]:
    layers = {}
    for pair in pairs:
        folder, sep, layer = pair.partition(":")
        if not sep or not folder or not layer.isdigit() or folder in layers:
            raise ValueError(f"not a folder:layer pair, or a folder twice: {pair!r}")
        layers[folder] = int(layer)
    return layers


def check(root: pathlib.Path, layers: dict[str, int]) -> list[str]:
    faults = []
    for folder, layer in layers.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            rel = path.relative_to(root)
            qt_free = "ui" not in rel.parts[:-1]
            core = len(rel.parts) == 2
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{rel}:{number}: {line.strip()}"
                if kind == "<":
                    if qt_free and re.match(r"Q[A-Za-z]|qt", name):
                        faults.append(f"{where}: Qt header in a Qt-free file")
                    continue
                parts = pathlib.PurePosixPath(name).parts
                target = layers.get(parts[0]) if parts else None
                if target is not None and target > layer:
                    faults.append(f"{where}: {folder}/ may not include the higher layer {parts[0]}/")
                if qt_free and "ui" in parts[:-1]:
                    faults.append(f"{where}: a Qt-free file includes a ui/ header")
                if core and "draw" in parts[:-1]:
                    faults.append(f"{where}: core code includes a draw/ header")
    return faults


def check_readme(readme: pathlib.Path, layers: dict[str, int]) -> list[str]:
    rows = []
    for line in readme.read_text(encoding="utf-8").splitlines():
        m = README_ROW.match(line)
        if m:
            rows.append((m.group(2), int(m.group(1))))
    expected = list(layers.items())
    if rows == expected:
        return []
    shown = lambda pairs: " ".join(f"{folder}:{layer}" for folder, layer in pairs)
    return [f"{readme.name}: the layer table lists {shown(rows) or 'nothing'}; the build has {shown(expected)}"]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=pathlib.Path)
    parser.add_argument("--layers", nargs="+", required=True, help="folder:layer pairs, bottom up")
    parser.add_argument("--readme", type=pathlib.Path)
    args = parser.parse_args()
    try:
        layers = parse_layers(args.layers)
    except ValueError as error:
        print(error)
        return 2
    if args.readme is not None:
        faults = check_readme(args.readme, layers)
        for fault in faults:
            print(fault)
        if not faults:
            print("the README's layer table matches the build")
        return 1 if faults else 0
    faults = check(args.root, layers)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("includes follow the layers; Qt-free files include no Qt or ui/ header; core code includes no draw/ header")
    return 0


if __name__ == "__main__":
    sys.exit(main())
