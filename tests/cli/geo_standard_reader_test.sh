#!/bin/sh
# The eclipse paths as GeoJSON read by Python's json with the geometry library shapely
# (the Debian packages, under the system's interpreter), and as KML by its XML parser:
# every geometry valid, every longitude within -180..180, every polygon's outer ring
# anticlockwise; the 2012 November 13 path, which crosses the date line, cut there into
# two lines and two polygons that meet on it; each line's instants one for each point; the
# central line the path table's, and the KML's the GeoJSON's.
#   usage: geo_standard_reader_test.sh PROGRAM
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c "import shapely" 2>/dev/null || { echo "python3-shapely is not installed (tools/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
for f in geojson kml; do
  LC_ALL=C.UTF-8 "$program" phenomena --start 2012-11-13 --days 1 --only eclipses --format $f --output path.$f 2>errors.txt ||
    { echo "FAIL: $f exited $?"; cat errors.txt; exit 1; }
done
LC_ALL=C.UTF-8 "$program" phenomena --start 2012-11-13 --days 1 --only eclipses --format csv --table path --output path.csv ||
  { echo "FAIL: csv exited $?"; exit 1; }
LC_ALL=C.UTF-8 "$program" --year 2027 phenomena --only occultations --format geojson --output occultations.geojson ||
  { echo "FAIL: occultations exited $?"; exit 1; }
"$python" - <<'PY'
import csv, json, sys
import xml.etree.ElementTree as ET
from shapely.geometry import shape

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def lines_of(geometry):
    return [geometry['coordinates']] if geometry['type'] == 'LineString' else geometry['coordinates']

def read(name):
    collection = json.load(open(name))
    check(collection['type'] == 'FeatureCollection', name + ': a FeatureCollection')
    for feature in collection['features']:
        what = name + ': ' + feature['properties']['event'] + ', ' + feature['properties']['name']
        g = shape(feature['geometry'])
        check(g.is_valid, what + ' is valid')
        for x, y in [c for part in (g.geoms if hasattr(g, 'geoms') else [g]) for c in
                     (part.exterior.coords if part.geom_type == 'Polygon' else part.coords)]:
            check(-180 <= x <= 180 and -90 <= y <= 90, what + ': a position within the world')
        for p in (g.geoms if g.geom_type == 'MultiPolygon' else [g] if g.geom_type == 'Polygon' else []):
            check(p.exterior.is_ccw, what + ': the outer ring anticlockwise')
        geometry = feature['geometry']
        if geometry['type'] in ('LineString', 'MultiLineString'):
            times = feature['properties']['ut']
            times = [times] if geometry['type'] == 'LineString' else times
            check([len(t) for t in times] == [len(l) for l in lines_of(geometry)], what + ': an instant for each point')
    return collection['features']

eclipse = read('path.geojson')
read('occultations.geojson')
named = {f['properties']['name']: f for f in eclipse}
central = named.get('central line')
band = [f for f in eclipse if f['properties']['name'].startswith('band of')]
check(central is not None and central['geometry']['type'] == 'MultiLineString', '2012: the central line cut at the date line')
check(len(band) == 1 and band[0]['geometry']['type'] == 'MultiPolygon', '2012: the band cut at the date line')
if central and band:
    pieces = central['geometry']['coordinates']
    check(len(pieces) == 2 and abs(abs(pieces[0][-1][0]) - 180) < 1e-9 and pieces[0][-1][0] == -pieces[1][0][0]
          and pieces[0][-1][1] == pieces[1][0][1], '2012: the two pieces meet on the date line')
    polygons = shape(band[0]['geometry']).geoms
    check(len(polygons) == 2 and {round(p.bounds[0]) for p in polygons} & {-180} and {round(p.bounds[2]) for p in polygons} & {180},
          '2012: the band\'s polygons meet on the date line')
    rows = [r for r in csv.DictReader(open('path.csv')) if r['central_lat']]
    drawn = [p for piece in pieces for p in piece if abs(abs(p[0]) - 180) > 1e-9]
    check(len(drawn) == len(rows) and all(abs(float(r['central_lon']) - p[0]) < 1e-4 and abs(float(r['central_lat']) - p[1]) < 1e-4
                                          for r, p in zip(rows, drawn)), '2012: the central line is the path table\'s')
    kml = ET.parse('path.kml')
    ns = {'k': 'http://www.opengis.net/kml/2.2'}
    for placemark in kml.iterfind('.//k:Placemark', ns):
        if placemark.findtext('k:name', namespaces=ns) == 'central line':
            lines = [[[float(v) for v in c.split(',')[:2]] for c in e.text.split()] for e in placemark.iterfind('.//k:coordinates', ns)]
            check(len(lines) == 2 and all(abs(a[0] - b[0]) < 1e-9 and abs(a[1] - b[1]) < 1e-9
                                          for l, m in zip(lines, pieces) for a, b in zip(l, m)), 'KML: the central line is the GeoJSON\'s')
    rings = [[[float(v) for v in c.split(',')[:2]] for c in e.text.split()] for e in kml.iterfind('.//k:Polygon//k:coordinates', ns)]
    check(len(rings) == 2, 'KML: the band in two polygons')
    for ring in rings:
        area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(ring, ring[1:]))
        check(area > 0 and ring[0] == ring[-1], 'KML: each ring closed and anticlockwise')
for f in failures:
    print('FAIL: ' + f)
sys.exit(1 if failures else 0)
PY
