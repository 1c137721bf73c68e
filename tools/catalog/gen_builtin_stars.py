#!/usr/bin/env python3
"""Writes src/data/builtin_stars.cpp: the 200 stars of the built-in catalogue 1.

The names of each slot are the almanac's own (tools/catalog/builtin_star_names.txt); the
numbers come from the public catalogues in the repository's data/ folder:
  - each slot is matched to its Bright Star Catalogue record (bsc5.dat) by the
    Durchmusterung zone and number of name3, and the Bayer letter, component and
    constellation of name1 must agree (the two slots without a Bayer name are matched by
    name3 alone); where the two components of a double share one number, the one that is
    an FK5 star is taken;
  - right ascension, declination and proper motions from the FK5 (fk5_basic_iv22.txt)
    through the FK5 number of the BSC5 record; for a star that is not an FK5 basic star,
    from aa_star.cat;
  - parallax and radial velocity from aa_star.cat for the stars it lists (the 57
    navigational stars and Polaris: FK5 values), otherwise from BSC5; a missing value is 0;
  - visual magnitude from BSC5.
One value follows the almanac's own tables rather than the catalogues: the parallax of
epsilon Ophiuchi (slot 200) is 0.036" as the almanac has always carried it (BSC5: 0.043").

Acknowledgement: Yale Bright Star Catalogue (Hoffleit & Warren 1991) and FK5 (Fricke et
al. 1988) via CDS, Strasbourg; aa_star.cat from Debian's astronomical-almanac (GPL-2).

Usage (from the top of the repository):
    tools/catalog/gen_builtin_stars.py data
"""
import os
import sys

NAMES = "tools/catalog/builtin_star_names.txt"
OUT = "src/data/builtin_stars.cpp"
OVERRIDES = {200: {"parallax": 0.036}}


def fail(message):
    sys.exit("gen_builtin_stars: " + message)


def read_names():
    slots = []
    for line in open(NAMES, encoding="ascii"):
        if line.startswith("#"):
            continue
        fields = line.rstrip("\n").split("|")
        slot, n1, n2, n3 = int(fields[0]), fields[1], fields[2], fields[3]
        if not (len(n1) == len(n2) == len(n3) == 8):
            fail("slot %d: names must be 8 characters" % slot)
        slots.append((slot, n1, n2, n3))
    if [s[0] for s in slots] != list(range(1, 201)):
        fail("the names file must list slots 1 to 200")
    return slots


def read_bsc5(folder):
    records = []
    for line in open(os.path.join(folder, "bsc5.dat"), encoding="ascii"):
        r = line.rstrip("\n").ljust(197)
        if not r[83:90].strip():  # novae, clusters, galaxies kept for numbering
            continue
        records.append({
            "hr": int(r[0:4]),
            "bayer": r[7:10].strip().upper(),
            "component": r[10].strip(),
            "constellation": r[11:14].strip().upper(),
            "sign": r[16],
            "zone": r[17:19].strip(),
            "number": r[19:24].strip(),
            "fk5": r[37:41].strip(),
            "v": r[102:107].strip(),
            "parallax": r[161:166].strip(),
            "rv": r[166:170].strip(),
        })
    return records


def read_fk5(folder):
    stars = {}
    for line in open(os.path.join(folder, "fk5_basic_iv22.txt"), encoding="ascii"):
        f = line.split()
        number = int(f[0].split("-")[1])
        h, m, s = f[1].split(":")
        sign = -1.0 if f[2].startswith("-") else 1.0
        d, dm, ds = f[2].lstrip("+-").split(":")
        stars[number] = {
            "ra": int(h) + int(m) / 60.0 + float(s) / 3600.0,
            "dec": sign * (int(d) + int(dm) / 60.0 + float(ds) / 3600.0),
            "pmra": float(f[3]),
            "pmdec": float(f[4]),
        }
    return stars


def read_aa(folder):
    lines = open(os.path.join(folder, "aa_star.cat"), encoding="ascii").read().split("\n")
    stars = []
    for line in lines[:58]:  # the navigational stars and Polaris; the rest are tests
        f = line.split()
        sign = -1.0 if f[4].startswith("-") else 1.0
        stars.append({
            "ra": int(f[1]) + int(f[2]) / 60.0 + float(f[3]) / 3600.0,
            "dec": sign * (abs(int(f[4])) + int(f[5]) / 60.0 + float(f[6]) / 3600.0),
            "pmra": float(f[7]),
            "pmdec": float(f[8]),
            "rv": float(f[9]),
            "parallax": float(f[10]),
            "name": f[12],
            "dm": f[13],
        })
    return stars


def dm_of(name3):
    return name3[0], name3[1:3].strip(), name3[3:8].strip()


def match(slot, name1, name3, bsc5):
    sign, zone, number = dm_of(name3)
    found = [r for r in bsc5
             if r["sign"] == sign and r["zone"].lstrip("0") == zone.lstrip("0") and r["number"] == number]
    if name1.strip():
        bayer, component, constellation = name1[0:3].strip(), name1[3].strip(), name1[5:8].strip()
        found = [r for r in found if r["bayer"] == bayer and r["constellation"] == constellation
                 and (not component or r["component"] == component)]
    if len(found) > 1:
        found = [r for r in found if r["fk5"]] or found
    if len(found) != 1:
        fail("slot %d (%s %s): %d matching BSC5 records" % (slot, name1, name3, len(found)))
    return found[0]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def real(value):
    return repr(float(value))


def single(value):
    text = repr(float(value))
    return text + "f"


def builtin_rows(folder):
    """The 200 slots: (slot, name1, name2, name3, place, parallax, rv, magnitude, HR, FK5)."""
    slots = read_names()
    bsc5 = read_bsc5(folder)
    fk5 = read_fk5(folder)
    aa = read_aa(folder)
    aa_by_slot = {k + 1: star for k, star in enumerate(aa[:57])}
    aa_by_slot[66] = aa[57]  # Polaris

    rows = []
    for slot, n1, n2, n3 in slots:
        r = match(slot, n1, n3, bsc5)
        listed = aa_by_slot.get(slot)
        if listed is not None and listed["dm"] != dm_of(n3)[2]:
            fail("slot %d: aa_star.cat line has DM %s, the slot %s" % (slot, listed["dm"], n3))
        if r["fk5"]:
            place = fk5.get(int(r["fk5"]))
            if place is None:
                fail("slot %d: FK5 %s missing from the FK5 file" % (slot, r["fk5"]))
        elif listed is not None:
            place = listed
        else:
            fail("slot %d: neither an FK5 star nor listed in aa_star.cat" % slot)
        if listed is not None:
            parallax, rv = listed["parallax"], listed["rv"]
        else:
            parallax = float(r["parallax"]) if r["parallax"] else 0.0
            rv = float(r["rv"]) if r["rv"] else 0.0
        parallax = OVERRIDES.get(slot, {}).get("parallax", parallax)
        if not r["v"]:
            fail("slot %d: no magnitude in BSC5" % slot)
        rows.append((slot, n1, n2, n3, place, parallax, rv, float(r["v"]), r["hr"], r["fk5"]))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = builtin_rows(sys.argv[1])
    out = [
        "// The built-in catalogue 1: 200 bright stars, the 57 navigational stars first.",
        "// Generated by tools/catalog/gen_builtin_stars.py from the Yale Bright Star Catalogue",
        "// (Hoffleit & Warren 1991) and the FK5 (Fricke et al. 1988) via CDS, Strasbourg, and",
        "// aa_star.cat of Debian's astronomical-almanac (GPL-2); generated; do not edit.",
        "// Regenerate: tools/catalog/gen_builtin_stars.py data",
        "",
        '#include "data/builtin_stars.h"',
        "",
        "namespace sx::data {",
        "",
        "// name1, name2, name3; RA (h), Dec (deg) J2000.0; proper motions (s of time, arcsec per",
        "// century); parallax (arcsec); radial velocity (km/s); visual magnitude",
        "const std::array<BuiltinStar, 200> kBuiltinStars = {{",
    ]
    for slot, n1, n2, n3, p, parallax, rv, v, hr, fk5no in rows:
        out.append("    {%s, %s, %s, %s, %s, %s, %s, %s, %s, %s},  // %d: HR %d%s" % (
            c_string(n1), c_string(n2), c_string(n3), real(p["ra"]), real(p["dec"]), real(p["pmra"]),
            real(p["pmdec"]), single(parallax), single(rv), single(v), slot, hr,
            (", FK5 %s" % fk5no) if fk5no else ""))
    out += ["}};", "", "}  // namespace sx::data", ""]
    with open(OUT, "w") as f:
        f.write("\n".join(out))
    print("wrote " + OUT)


if __name__ == "__main__":
    main()
