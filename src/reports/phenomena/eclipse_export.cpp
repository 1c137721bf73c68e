#include "reports/phenomena/eclipse_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "astrometry/angles.h"
#include "draw/canvas.h"
#include "reports/phenomena/phenomena_words.h"
#include "shell/iso_date.h"

namespace sx {

namespace {

struct Vertex {
    double latitude = 0.0, longitude = 0.0;
    double ut = NAN;  // NAN: a polygon's vertex, which has no instant
};
using Part = std::vector<Vertex>;

enum class Geometry { Line, Band, Point };

struct Shape {
    std::string event, name;
    Geometry geometry = Geometry::Line;
    std::vector<Part> parts;  // lines cut at the date line; a band's rings; a point's one vertex
};

// ---- Across the date line ----

// A line's longitudes made continuous (a step never more than 180 degrees).
std::vector<double> unwrapped(const Part& line) {
    std::vector<double> out;
    for (std::size_t k = 0; k < line.size(); ++k)
        out.push_back(k == 0 ? line[k].longitude : out.back() + astro::wrap180(line[k].longitude - line[k - 1].longitude));
    return out;
}

// The band of 360 degrees a continuous longitude lies in: 0 for -180..180.
long bandOf(double longitude) { return static_cast<long>(std::floor((longitude + 180.0) / 360.0)); }

// A line cut where it crosses the date line, each piece ending on it.
std::vector<Part> cutAtDateLine(const Part& line) {
    std::vector<Part> parts;
    if (line.size() < 2) return parts;
    const std::vector<double> lon = unwrapped(line);
    Part current{line.front()};
    for (std::size_t k = 1; k < line.size(); ++k) {
        const long a = bandOf(lon[k - 1]), b = bandOf(lon[k]);
        if (a != b) {
            const double boundary = 180.0 + 360.0 * std::min(a, b);
            const double f = (boundary - lon[k - 1]) / (lon[k] - lon[k - 1]);
            Vertex crossing{line[k - 1].latitude + f * (line[k].latitude - line[k - 1].latitude), 0.0,
                            line[k - 1].ut + f * (line[k].ut - line[k - 1].ut)};
            crossing.longitude = a < b ? 180.0 : -180.0;
            current.push_back(crossing);
            if (current.size() >= 2) parts.push_back(std::move(current));
            crossing.longitude = -crossing.longitude;
            current = Part{crossing};
        }
        current.push_back(line[k]);
    }
    if (current.size() >= 2) parts.push_back(std::move(current));
    return parts;
}

// Twice the signed area of a ring in longitude and latitude: positive anticlockwise.
double signedArea(const Part& ring) {
    double area = 0.0;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        area += ring[k].longitude * ring[k + 1].latitude - ring[k + 1].longitude * ring[k].latitude;
    return area;
}

// A ring closed and turned anticlockwise, as RFC 7946 asks of an outer ring (and KML of
// its boundary).
Part anticlockwise(Part ring) {
    if (ring.size() >= 2 && (ring.front().latitude != ring.back().latitude || ring.front().longitude != ring.back().longitude))
        ring.push_back(ring.front());
    if (signedArea(ring) < 0.0) std::reverse(ring.begin(), ring.end());
    return ring;
}

// The part of a ring (continuous longitudes) on one side of the meridian `c`: the
// polygon clipped by the half-plane (Sutherland and Hodgman).
Part clipped(const Part& ring, double c, bool west) {
    const auto inside = [&](const Vertex& v) { return west ? v.longitude <= c : v.longitude >= c; };
    Part out;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const Vertex &a = ring[k], &b = ring[(k + 1) % ring.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            const double f = (c - a.longitude) / (b.longitude - a.longitude);
            out.push_back(Vertex{a.latitude + f * (b.latitude - a.latitude), c, NAN});
        }
    }
    return out;
}

// A band's outline as one polygon, or two when it crosses the date line.
std::vector<Part> bandPolygons(const Part& outline) {
    Part ring = outline;
    const std::vector<double> lon = unwrapped(outline);
    double least = INFINITY, most = -INFINITY;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        ring[k].longitude = lon[k];
        ring[k].ut = NAN;
        least = std::min(least, lon[k]);
        most = std::max(most, lon[k]);
    }
    const long a = bandOf(least), b = bandOf(most);
    const auto shifted = [](Part p, long band) {
        for (Vertex& v : p) v.longitude -= 360.0 * static_cast<double>(band);
        return p;
    };
    if (a == b) return {anticlockwise(shifted(ring, a))};
    const double boundary = 180.0 + 360.0 * static_cast<double>(a);
    std::vector<Part> out;
    for (const auto& [west, band] : {std::pair{true, a}, std::pair{false, a + 1}}) {
        Part side = shifted(clipped(ring, boundary, west), band);
        if (side.size() >= 3) out.push_back(anticlockwise(std::move(side)));
    }
    return out;
}

// ---- The shapes of the events ----

std::string isoUt(double ut) { return julianToIso(ut, 0) + "Z"; }

void addLine(std::vector<Shape>& shapes, const std::string& event, const std::string& name, const Part& line) {
    Shape s{event, name, Geometry::Line, cutAtDateLine(line)};
    if (!s.parts.empty()) shapes.push_back(std::move(s));
}

Part partOf(const std::vector<events::ShadowPoint>& points, double utLessTt) {
    Part part;
    for (const events::ShadowPoint& p : points) part.push_back(Vertex{p.latitude, p.longitude, p.tt + utLessTt});
    return part;
}

void addOutline(std::vector<Shape>& shapes, const std::string& event, const events::ShadowOutline& o, double utLessTt,
                bool occultation) {
    const std::string limits = occultation ? "limit of the band" : "limit of the partial eclipse";
    for (const auto& piece : o.north) addLine(shapes, event, "northern " + limits, partOf(piece, utLessTt));
    for (const auto& piece : o.south) addLine(shapes, event, "southern " + limits, partOf(piece, utLessTt));
    for (const auto& curve : o.horizon)
        addLine(shapes, event, occultation ? "the occultation begins or ends at rising or setting"
                                           : "the eclipse begins or ends at sunrise or sunset",
                partOf(curve, utLessTt));
    if (occultation) {
        addLine(shapes, event, "central line", partOf(o.central, utLessTt));
        if (o.north.size() == 1 && o.south.size() == 1) {
            Part ring = partOf(o.north[0], utLessTt);
            const Part south = partOf(o.south[0], utLessTt);
            ring.insert(ring.end(), south.rbegin(), south.rend());
            shapes.push_back(Shape{event, "band", Geometry::Band, bandPolygons(ring)});
        }
        return;
    }
    for (const auto& [point, name] : {std::pair{&o.first, "P1: the partial eclipse begins"},
                                      std::pair{&o.last, "P4: the partial eclipse ends"}})
        if (!std::isnan(point->tt))
            shapes.push_back(Shape{event, name, Geometry::Point, {Part{Vertex{point->latitude, point->longitude, point->tt + utLessTt}}}});
}

std::string eventName(const Phenomenon& e) {
    const std::string date = julianToIso(e.ut, 0).substr(0, 10);
    if (e.kind == PhenomenonKind::Occultation) return "Occultation of " + occultedName(e) + " by the Moon " + date;
    return std::string(eclipseTypeWord(e.eclipse)) + " eclipse of the Sun " + date;
}

std::vector<Shape> shapesOf(const PhenomenaResult& result) {
    std::vector<Shape> shapes;
    for (const Phenomenon& e : result.list) {
        if (e.kind != PhenomenonKind::SolarEclipse && e.kind != PhenomenonKind::Occultation) continue;
        const std::string event = eventName(e);
        const double utLessTt = e.ut - e.tt;
        if (e.kind == PhenomenonKind::SolarEclipse) {
            Part central, north, south;
            for (const PathPoint& row : result.paths) {
                if (row.eclipseTt != e.tt) continue;
                if (!std::isnan(row.centralLatitude)) central.push_back(Vertex{row.centralLatitude, row.centralLongitude, row.ut});
                if (!std::isnan(row.northLatitude)) north.push_back(Vertex{row.northLatitude, row.northLongitude, row.ut});
                if (!std::isnan(row.southLatitude)) south.push_back(Vertex{row.southLatitude, row.southLongitude, row.ut});
            }
            const std::string phase = e.eclipse == EclipseType::Annular ? "annular phase" : e.eclipse == EclipseType::Total ? "totality" : "central phase";
            addLine(shapes, event, "central line", central);
            addLine(shapes, event, "northern limit of " + phase, north);
            addLine(shapes, event, "southern limit of " + phase, south);
            if (north.size() >= 2 && south.size() >= 2) {
                Part ring = north;
                ring.insert(ring.end(), south.rbegin(), south.rend());
                shapes.push_back(Shape{event, "band of " + phase, Geometry::Band, bandPolygons(ring)});
            }
            shapes.push_back(Shape{event, "greatest eclipse", Geometry::Point, {Part{Vertex{e.latitude, e.longitude, e.ut}}}});
        }
        for (const events::ShadowOutline& o : result.outlines)
            if (o.eventTt == e.tt) addOutline(shapes, event, o, utLessTt, e.kind == PhenomenonKind::Occultation);
    }
    return shapes;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", v);
    return text;
}

// A JSON string: the quote, the backslash and control characters escaped.
std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

std::string jsonPosition(const Vertex& v) { return "[" + number(v.longitude) + "," + number(v.latitude) + "]"; }

std::string jsonPositions(const Part& part) {
    std::string out = "[";
    for (const Vertex& v : part) out += (&v == &part.front() ? "" : ",") + jsonPosition(v);
    return out + "]";
}

std::string jsonTimes(const Part& part) {
    std::string out = "[";
    for (const Vertex& v : part) out += (&v == &part.front() ? "" : ",") + jsonText(isoUt(v.ut));
    return out + "]";
}

std::string jsonFeature(const Shape& s) {
    std::string geometry, times;
    const bool many = s.parts.size() > 1;
    switch (s.geometry) {
        case Geometry::Point:
            geometry = "{\"type\":\"Point\",\"coordinates\":" + jsonPosition(s.parts[0][0]) + "}";
            times = jsonText(isoUt(s.parts[0][0].ut));
            break;
        case Geometry::Line:
            geometry = std::string("{\"type\":\"") + (many ? "MultiLineString" : "LineString") + "\",\"coordinates\":";
            if (many) geometry += "[";
            if (many) times += "[";
            for (const Part& p : s.parts) {
                const std::string comma = &p == &s.parts.front() ? "" : ",";
                geometry += comma + jsonPositions(p);
                times += comma + jsonTimes(p);
            }
            geometry += many ? "]}" : "}";
            if (many) times += "]";
            break;
        case Geometry::Band:
            geometry = std::string("{\"type\":\"") + (many ? "MultiPolygon" : "Polygon") + "\",\"coordinates\":[";
            for (const Part& p : s.parts)
                geometry += (&p == &s.parts.front() ? "" : ",") + (many ? "[" + jsonPositions(p) + "]" : jsonPositions(p));
            geometry += "]}";
            break;
    }
    std::string properties = "{\"event\":" + jsonText(s.event) + ",\"name\":" + jsonText(s.name);
    if (!times.empty()) properties += ",\"ut\":" + times;
    return "{\"type\":\"Feature\",\"properties\":" + properties + "},\"geometry\":" + geometry + "}";
}

std::string kmlCoordinates(const Part& part) {
    std::string out = "<coordinates>";
    for (const Vertex& v : part) out += (&v == &part.front() ? "" : " ") + number(v.longitude) + "," + number(v.latitude) + ",0";
    return out + "</coordinates>";
}

std::string kmlPlacemark(const Shape& s) {
    std::string out = "<Placemark><name>" + draw::svgEscaped(s.name) + "</name>";
    const Vertex &first = s.parts.front().front(), &last = s.parts.back().back();
    if (s.geometry == Geometry::Point) {
        out += "<description>" + isoUt(first.ut) + "</description><TimeStamp><when>" + isoUt(first.ut) +
               "</when></TimeStamp><styleUrl>#point</styleUrl><Point>" + kmlCoordinates(s.parts[0]) + "</Point>";
    } else if (s.geometry == Geometry::Line) {
        out += "<description>UT " + isoUt(first.ut) + " to " + isoUt(last.ut) + "</description><styleUrl>#" +
               (s.name == "central line" ? "central" : "limit") + "</styleUrl><MultiGeometry>";
        for (const Part& p : s.parts) out += "<LineString><tessellate>1</tessellate>" + kmlCoordinates(p) + "</LineString>";
        out += "</MultiGeometry>";
    } else {
        out += "<styleUrl>#band</styleUrl><MultiGeometry>";
        for (const Part& p : s.parts)
            out += "<Polygon><tessellate>1</tessellate><outerBoundaryIs><LinearRing>" + kmlCoordinates(p) +
                   "</LinearRing></outerBoundaryIs></Polygon>";
        out += "</MultiGeometry>";
    }
    return out + "</Placemark>\n";
}

}  // namespace

std::string geoJsonOf(const PhenomenaResult& result) {
    std::string out = "{\"type\":\"FeatureCollection\",\"features\":[\n";
    const std::vector<Shape> shapes = shapesOf(result);
    for (const Shape& s : shapes) out += (&s == &shapes.front() ? "" : ",\n") + jsonFeature(s);
    return out + "\n]}\n";
}

std::string kmlOf(const PhenomenaResult& result) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
        "<name>Starcodexarium: eclipse paths</name>\n"
        "<Style id=\"central\"><LineStyle><color>ff1414b8</color><width>3</width></LineStyle></Style>\n"
        "<Style id=\"limit\"><LineStyle><color>ffb84719</color><width>2</width></LineStyle></Style>\n"
        "<Style id=\"band\"><LineStyle><color>ffb84719</color></LineStyle><PolyStyle><color>401414b8</color></PolyStyle></Style>\n"
        "<Style id=\"point\"><IconStyle><scale>0.6</scale></IconStyle></Style>\n";
    const std::vector<Shape> shapes = shapesOf(result);
    std::string event;
    for (const Shape& s : shapes) {
        if (s.event != event) {
            if (!event.empty()) out += "</Folder>\n";
            event = s.event;
            out += "<Folder><name>" + draw::svgEscaped(event) + "</name>\n";
        }
        out += kmlPlacemark(s);
        // The central line's instants, a point each.
        if (s.name == "central line" && s.geometry == Geometry::Line)
            for (const Part& p : s.parts)
                for (const Vertex& v : p)
                    out += "<Placemark><name>" + isoUt(v.ut).substr(11, 5) + " UT</name><TimeStamp><when>" + isoUt(v.ut) +
                           "</when></TimeStamp><styleUrl>#point</styleUrl><Point>" + kmlCoordinates(Part{v}) + "</Point></Placemark>\n";
    }
    if (!event.empty()) out += "</Folder>\n";
    return out + "</Document></kml>\n";
}

}  // namespace sx
