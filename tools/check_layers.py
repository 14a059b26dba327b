#!/usr/bin/env python3
"""Checks which way the program's folders include each other.

Bottom to top: platform -> tracks, gdiplus, state -> mapview, online -> windows, uninstall -> app.
A product file (tests, bench and tools are not product code) may include its own layer or a
lower one, never a higher one; a Qt-free file (outside a ui/ folder) includes no ui/ header and
no Qt header. Prints every offending line and exits 1 when there is one.
"""
import pathlib
import re
import sys

LAYERS = {
    "platform": 0,
    "tracks": 1, "gdiplus": 1, "state": 1,
    "mapview": 2, "online": 2,
    "windows": 3, "uninstall": 3,
    "app": 4,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def check(root: pathlib.Path) -> list[str]:
    faults = []
    for folder, layer in LAYERS.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            rel = path.relative_to(root)
            qt_free = "ui" not in rel.parts[:-1]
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
                target = LAYERS.get(parts[0]) if parts else None
                if target is not None and target > layer:
                    faults.append(f"{where}: {folder}/ may not include the higher layer {parts[0]}/")
                if qt_free and "ui" in parts[:-1]:
                    faults.append(f"{where}: a Qt-free file includes a ui/ header")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
