#!/usr/bin/env python3
"""Writes the CSV sources of the shipped catalogue files into a folder:

  STAR1.csv    data records 1-200: the built-in catalogue 1, same values, same order;
               then every other star of the Bright Star Catalogue with a position, in HR
               order: FK5 places and proper motions for FK5 basic stars, BSC5 values
               converted otherwise (pmRA [s/cy] = pmRA["/yr] * 100 / (15 cos dec),
               pmDec ["/cy] = pmDE * 100).
               name1: the Bayer designation in the almanac's form ("ALP  AND",
               "ALP1 CRU"); for a star with a Flamsteed number only, the number
               left-aligned in columns 1-3 and the constellation in 6-8 ("61   CYG");
               for a star with neither, "HR" and its HR number right-aligned ("HR  1234").
               name2: the proper name where the built-in table has one, else blank.
               name3: the Durchmusterung zone and number ("+28    4").
  RADIO1.csv   the ICRF2 radio sources: name1 the J2000 position in the style of the IAU
               designations, hhmm followed by the signed declination in degrees and tenths,
               truncated ("0000-323"); name2 "J" and the hhmmss of the ICRF2 name; no
               motion, parallax, velocity or magnitude.
  MESSIER.csv  the 110 Messier objects from OpenNGC: name1 "M 31" (found by M31 and
               M 31), name2 the common name in capitals cut to 8 characters, name3 the NGC
               or IC number ("NGC  224", "IC  4715"); magnitude V.

tools/catalog/make_catalogs.sh turns them into the .CAT files with sxcatalog.

Sources (data/): Yale Bright Star Catalogue (Hoffleit & Warren 1991) and FK5
(Fricke et al. 1988) via CDS, Strasbourg; aa_star.cat (Debian astronomical-almanac,
GPL-2); ICRF2 (Fey et al. 2015, IERS TN 35; public domain, USNO); OpenNGC by Mattia
Verga (CC-BY-SA-4.0).

Usage: tools/catalog/gen_shipped_catalogs.py SHARED_DATA_FOLDER OUTPUT_FOLDER
"""
import csv
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_builtin_stars as builtin  # noqa: E402

HEADER = ["name1", "name2", "name3", "ra_hours", "dec_degrees", "pm_ra_s_per_century",
          "pm_dec_arcsec_per_century", "parallax_arcsec", "radial_velocity_km_s", "magnitude"]


def number(value):
    return repr(float(value))


def bsc5_records(folder):
    out = []
    for line in open(os.path.join(folder, "bsc5.dat"), encoding="ascii"):
        r = line.rstrip("\n").ljust(197)
        if not r[75:83].strip() or not r[83:90].strip():
            continue  # no position: novae, clusters and galaxies kept for numbering
        out.append(r)
    return out


def name1_of(r):
    flamsteed, bayer, component, constellation = r[4:7].strip(), r[7:10].strip(), r[10].strip(), r[11:14].strip()
    if bayer:
        return (bayer.upper().ljust(3) + (component or " ") + " " + constellation.upper()).ljust(8)
    if flamsteed:
        return (flamsteed.ljust(3) + "  " + constellation.upper()).ljust(8)
    return "HR" + r[0:4].strip().rjust(6)


def name3_of(r):
    sign, zone, num = r[16], r[17:19].strip(), r[19:24].strip()
    if sign not in "+-" or not zone or not num:
        return ""
    return sign + zone.lstrip("0").rjust(2) + num.rjust(5) if zone.lstrip("0") else sign + " 0" + num.rjust(5)


def bsc5_place(r):
    ra = int(r[75:77]) + int(r[77:79]) / 60.0 + float(r[79:83]) / 3600.0
    sign = -1.0 if r[83] == "-" else 1.0
    dec = sign * (int(r[84:86]) + int(r[86:88]) / 60.0 + int(r[88:90]) / 3600.0)
    pmra = float(r[148:154]) if r[148:154].strip() else 0.0
    pmde = float(r[154:160]) if r[154:160].strip() else 0.0
    # BSC5 gives 0.001"/yr: the converted motions are rounded well below that.
    return ra, dec, round(pmra * 100.0 / (15.0 * math.cos(math.radians(dec))), 6), round(pmde * 100.0, 6)


def star_rows(folder):
    rows = []
    builtin_hr = set()
    for slot, n1, n2, n3, p, parallax, rv, v, hr, fk5no in builtin.builtin_rows(folder):
        builtin_hr.add(hr)
        rows.append([n1, n2, n3, number(p["ra"]), number(p["dec"]), number(p["pmra"]), number(p["pmdec"]),
                     number(parallax), number(rv), number(v)])
    fk5 = builtin.read_fk5(folder)
    for r in bsc5_records(folder):
        hr = int(r[0:4])
        if hr in builtin_hr:
            continue
        fk5no = r[37:41].strip()
        if fk5no and int(fk5no) in fk5:
            f = fk5[int(fk5no)]
            ra, dec, pmra, pmdec = f["ra"], f["dec"], f["pmra"], f["pmdec"]
        else:
            ra, dec, pmra, pmdec = bsc5_place(r)
        parallax = r[161:166].strip() or "0"
        rv = r[166:170].strip() or "0"
        v = r[102:107].strip() or "0"
        rows.append([name1_of(r), "", name3_of(r), number(ra), number(dec), number(pmra), number(pmdec),
                     number(parallax), number(rv), number(v)])
    return rows


def radio_rows(folder):
    rows = []
    with open(os.path.join(folder, "icrf2_sources_casacore.csv"), newline="") as f:
        for s in csv.DictReader(f):
            ra_hours = float(s["ra_hours"])
            dec = float(s["dec_deg"])
            minutes = int(ra_hours * 60.0 + 1e-9)
            tenths = int(abs(dec) * 10.0 + 1e-9)
            name1 = "%02d%02d%s%03d" % (minutes // 60, minutes % 60, "-" if dec < 0 else "+", tenths)
            name2 = s["name"][0:7]  # "J" and hhmmss
            rows.append([name1, name2, "", number(ra_hours), number(dec), "0", "0", "0", "0", "0"])
    return rows


def messier_rows(folder):
    rows = []
    with open(os.path.join(folder, "messier_openngc.csv"), newline="", encoding="utf-8") as f:
        for m in csv.DictReader(f):
            common = m["common_names"].split(",")[0].strip().upper()
            ident = m["openngc_name"]
            name3 = ""
            for prefix in ("NGC", "IC"):
                if ident.startswith(prefix) and ident[len(prefix):].isdigit():
                    name3 = prefix + str(int(ident[len(prefix):])).rjust(8 - len(prefix))
            v = m["v_mag"] or m["b_mag"] or "0"
            rows.append(["M " + m["messier"], common[:8], name3, number(m["ra_hours"]), number(m["dec_deg"]),
                         "0", "0", "0", "0", number(v)])
    return rows


def write(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(HEADER)
        w.writerows(rows)
    print("wrote %s (%d rows)" % (path, len(rows)))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, out = sys.argv[1], sys.argv[2]
    write(os.path.join(out, "STAR1.csv"), star_rows(folder))
    write(os.path.join(out, "RADIO1.csv"), radio_rows(folder))
    write(os.path.join(out, "MESSIER.csv"), messier_rows(folder))


if __name__ == "__main__":
    main()
