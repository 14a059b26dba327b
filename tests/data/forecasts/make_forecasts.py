#!/usr/bin/env python3
"""Builds forecast fixtures (*.fst, ATCF forecast layout) from real b-decks: a forecast
every 12 h for 5 days from one base fix, the "forecast" positions being the best-track
fixes 12, 24, ... 120 h later, with their 34/50/64-kt rows (rows without radii get a
34-kt row of zeros). Run: make_forecasts.py <atcf folder> (writes next to this script)."""
import datetime
import os
import sys

CASES = [("bwp092014.dat", "2014071600"), ("bwp112014.dat", "2014080400"), ("bal092022.dat", "2022092600")]


def rows_by_time(path):
    out = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            fields = [x.strip() for x in line.rstrip("\r\n").split(",")]
            if len(fields) < 11:
                continue
            out.setdefault(fields[2], []).append(fields)
    return out


def main():
    src = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    for deck, base in CASES:
        rows = rows_by_time(os.path.join(src, deck))
        t0 = datetime.datetime.strptime(base, "%Y%m%d%H")
        lines = []
        for tau in range(0, 121, 12):
            key = (t0 + datetime.timedelta(hours=tau)).strftime("%Y%m%d%H")
            for r in rows.get(key, []):
                radii = r[11:17] if len(r) >= 17 else ["34", "NEQ", "0", "0", "0", "0"]
                if radii[0] in ("", "0"):
                    radii = ["34", "NEQ", "0", "0", "0", "0"]
                lines.append("%s, %s, %s, 03, JTWC, %3d, %5s, %6s, %3s, %4s, %s, %3s, %s, %4s, %4s, %4s, %4s, \r\n"
                             % (r[0], r[1], base, tau, r[6], r[7], r[8], r[9], r[10], radii[0], radii[1],
                                radii[2], radii[3], radii[4], radii[5]))
        name = deck[1:].replace(".dat", "_%s.fst" % base)
        with open(os.path.join(here, name), "w", newline="") as f:
            f.writelines(lines)


if __name__ == "__main__":
    main()
