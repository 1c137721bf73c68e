#!/usr/bin/python3
"""A year of daily sunrise, sunset and civil, nautical and astronomical twilight for one
place, as CSV on standard output, computed with PyEphem (Debian python3-ephem): the peer
of `starcodexarium riseset --object SUN --twilight --format csv` in bench/riseset_vs_pyephem.sh.

Usage: pyephem_sun_year.py YEAR LATITUDE LONGITUDE ZONE_HOURS
"""
import csv
import datetime
import sys

import ephem


def main():
    year, lat, lon, zone = int(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
    place = ephem.Observer()
    place.lat, place.lon, place.elevation = lat, lon, 0
    # The almanac's convention: refraction inside the horizon's -34' (the upper limb there)
    # and no refraction of PyEphem's own on top of it.
    place.pressure = 0
    sun = ephem.Sun()
    out = csv.writer(sys.stdout, lineterminator="\r\n")
    out.writerow(["date", "rise_zone_time", "set_zone_time", "civil_morning", "civil_evening", "nautical_morning",
                  "nautical_evening", "astronomical_morning", "astronomical_evening"])
    offset = datetime.timedelta(hours=zone)
    day = datetime.date(year, 1, 1)
    while day.year == year:
        noon = ephem.Date(datetime.datetime(day.year, day.month, day.day, 12) - offset)
        row = [day.isoformat()]
        for horizon, center in (("-0:34", False), ("-6", True), ("-12", True), ("-18", True)):
            place.horizon = horizon
            place.date = noon
            for event in (place.previous_rising, place.next_setting):
                try:
                    t = event(sun, use_center=center).datetime() + offset
                    row.append(t.strftime("%Y-%m-%dT%H:%M:%S"))
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    row.append("")
        out.writerow(row)
        day += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
