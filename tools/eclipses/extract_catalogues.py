#!/usr/bin/env python3
"""Extract the eclipses of 1961-2058 from NASA's eclipse catalogue pages into the plain
tables the tests read.

Sources (Fred Espenak, NASA Goddard Space Flight Center; "Eclipse Predictions by Fred
Espenak, NASA's GSFC", reproduced with that acknowledgement as the site permits):

  solar: Five Millennium Catalog of Solar Eclipses (Espenak and Meeus,
         NASA/TP-2006-214141), pages SE1901-2000.html and SE2001-2100.html of
         eclipse.gsfc.nasa.gov/SEcat5/ (captured February 2008);
  lunar: Lunar Eclipses: 1901 to 2000 and 2001 to 2100, pages LE1901-2000.html and
         LE2001-2100.html of eclipse.gsfc.nasa.gov/LEcat/ (captured February 2008).

Usage: extract_catalogues.py SE1901.html SE2001.html LE1901.html LE2001.html OUTDIR
writes OUTDIR/eclipses_solar_1961_2058.txt and OUTDIR/eclipses_lunar_1961_2058.txt.
Each row is the page's row with its markup removed, the columns as the page has them.
"""
import re
import sys


def rows(path, pattern):
    text = re.sub(r"<[^>]*>", "", open(path, encoding="utf-8", errors="replace").read())
    out = []
    for line in text.splitlines():
        if re.match(pattern, line):
            year = int(line.split()[1] if pattern.startswith("^ *[0-9]{5}") else line.split()[0])
            if 1961 <= year <= 2058:
                out.append(" ".join(line.split()))
    return out


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    se1, se2, le1, le2, outdir = sys.argv[1:]
    solar = rows(se1, r"^ *[0-9]{5} +[0-9]{4} ") + rows(se2, r"^ *[0-9]{5} +[0-9]{4} ")
    lunar = rows(le1, r"^ +[0-9]{4} [A-Z][a-z]{2} [0-9]{2} ") + rows(le2, r"^ +[0-9]{4} [A-Z][a-z]{2} [0-9]{2} ")
    with open(f"{outdir}/eclipses_solar_1961_2058.txt", "w") as f:
        f.write("# The solar eclipses of 1961-2058 in the Five Millennium Catalog of Solar Eclipses\n"
                "# (Espenak and Meeus, NASA/TP-2006-214141; eclipse.gsfc.nasa.gov/SEcat5/, February 2008).\n"
                "# \"Eclipse Predictions by Fred Espenak, NASA's GSFC\". Generated; do not edit.\n"
                "# Regenerate: tools/eclipses/extract_catalogues.py (see its header for the pages).\n"
                "# Columns: catalogue number, date, TD of greatest eclipse, delta T (s), lunation, saros,\n"
                "# type, gamma, magnitude, latitude, longitude, Sun's altitude, Sun's azimuth,\n"
                "# path width (km), central duration.\n")
        for r in solar:
            f.write(r + "\n")
    with open(f"{outdir}/eclipses_lunar_1961_2058.txt", "w") as f:
        f.write("# The lunar eclipses of 1961-2058 in Espenak's Lunar Eclipses: 1901 to 2000 and 2001 to 2100\n"
                "# (eclipse.gsfc.nasa.gov/LEcat/, February 2008).\n"
                "# \"Eclipse Predictions by Fred Espenak, NASA's GSFC\". Generated; do not edit.\n"
                "# Regenerate: tools/eclipses/extract_catalogues.py (see its header for the pages).\n"
                "# Columns: date, UT of greatest eclipse, type, saros, gamma, penumbral magnitude,\n"
                "# umbral magnitude, semi-duration of the partial and the total phase, GST, the Moon's RA\n"
                "# and Dec.\n")
        for r in lunar:
            f.write(r + "\n")
    print(f"{len(solar)} solar, {len(lunar)} lunar")


if __name__ == "__main__":
    main()
