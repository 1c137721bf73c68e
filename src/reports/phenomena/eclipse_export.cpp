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

// A ring (continuous longitudes) cut by the meridian `c` into the polygons on each side.
// The ring is cut where it crosses the meridian into chains that lie wholly on one side;
// along the meridian the crossings, sorted by latitude, bound the ring's inside in pairs
// (the first and second, the third and fourth...), so each chain's end is joined to the
// start of the chain that leaves from the crossing paired with it. A ring that crosses
// the meridian more than twice (the end of a band that turns back over it) gives each
// side as several simple polygons, where clipping it as a whole would leave overlapping
// edges on the meridian.
std::vector<Part> cutRing(const Part& ring, double c, bool west) {
    struct Chain {
        Part points;
        std::size_t start = 0, end = 0;  // the crossings it leaves from and arrives at
    };
    std::vector<Vertex> crossings;
    std::vector<Chain> chains;
    const auto side = [&](const Vertex& v) { return west ? v.longitude <= c : v.longitude > c; };
    // Start from a vertex on the wanted side just after a crossing, so that chains are whole.
    std::size_t first = ring.size();
    for (std::size_t k = 0; k < ring.size(); ++k)
        if (side(ring[k]) && !side(ring[(k + ring.size() - 1) % ring.size()])) {
            first = k;
            break;
        }
    if (first == ring.size()) return {};
    Chain current;
    {
        const Vertex &a = ring[(first + ring.size() - 1) % ring.size()], &b = ring[first];
        const double f = (c - a.longitude) / (b.longitude - a.longitude);
        crossings.push_back(Vertex{a.latitude + f * (b.latitude - a.latitude), c, NAN});
        current.start = 0;
        current.points.push_back(crossings.back());
    }
    // Round the ring from `first`; its last edge, into `first`, is the first crossing's.
    for (std::size_t n = 0; n + 1 < ring.size(); ++n) {
        const Vertex &a = ring[(first + n) % ring.size()], &b = ring[(first + n + 1) % ring.size()];
        if (side(a)) current.points.push_back(a);
        if (side(a) == side(b)) continue;
        const double f = (c - a.longitude) / (b.longitude - a.longitude);
        const Vertex crossing{a.latitude + f * (b.latitude - a.latitude), c, NAN};
        if (side(a)) {  // leaving the side: the chain ends
            crossings.push_back(crossing);
            current.end = crossings.size() - 1;
            current.points.push_back(crossing);
            chains.push_back(std::move(current));
            current = Chain{};
        } else {  // entering: a chain starts
            crossings.push_back(crossing);
            current.start = crossings.size() - 1;
            current.points.push_back(crossing);
        }
    }
    // The crossings' partners along the meridian.
    std::vector<std::size_t> order(crossings.size()), partner(crossings.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return crossings[a].latitude < crossings[b].latitude; });
    for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
        partner[order[k]] = order[k + 1];
        partner[order[k + 1]] = order[k];
    }
    std::vector<Part> out;
    std::vector<bool> used(chains.size(), false);
    for (std::size_t k = 0; k < chains.size(); ++k) {
        if (used[k]) continue;
        Part polygon;
        for (std::size_t at = k; !used[at];) {
            used[at] = true;
            polygon.insert(polygon.end(), chains[at].points.begin(), chains[at].points.end());
            const std::size_t next = partner[chains[at].end];
            std::size_t found = chains.size();
            for (std::size_t j = 0; j < chains.size(); ++j)
                if (chains[j].start == next) found = j;
            if (found == chains.size()) break;
            at = found;
        }
        if (polygon.size() >= 3) out.push_back(std::move(polygon));
    }
    return out;
}

// A band's outline as one polygon, or two when it crosses the date line; none when it
// goes round a pole (a shadow that covers the pole: in longitude and latitude its limits
// are no ring, and the lines of its limits are given alone).
std::vector<Part> bandPolygons(const Part& outline) {
    Part ring = outline;
    if (ring.size() < 3) return {};
    ring.push_back(ring.front());
    const std::vector<double> lon = unwrapped(ring);
    if (std::fabs(lon.back() - lon.front()) > 180.0) return {};
    ring.pop_back();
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
    for (const auto& [west, band] : {std::pair{true, a}, std::pair{false, a + 1}})
        for (Part& side : cutRing(ring, boundary, west)) out.push_back(anticlockwise(shifted(std::move(side), band)));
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
        if (const std::vector<events::ShadowPoint> band = events::bandOutline(o); !band.empty())
            if (std::vector<Part> polygons = bandPolygons(partOf(band, utLessTt)); !polygons.empty())
                shapes.push_back(Shape{event, "band", Geometry::Band, std::move(polygons)});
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
            // The limits traced to the Earth's edge, where they were, in place of the rows'.
            for (const events::ShadowOutline& o : result.outlines)
                if (o.eventTt == e.tt && o.umbraNorth.size() == 1 && o.umbraSouth.size() == 1) {
                    north = partOf(o.umbraNorth[0], utLessTt);
                    south = partOf(o.umbraSouth[0], utLessTt);
                }
            addLine(shapes, event, "central line", central);
            addLine(shapes, event, "northern limit of " + phase, north);
            addLine(shapes, event, "southern limit of " + phase, south);
            if (north.size() >= 2 && south.size() >= 2) {
                Part ring = north;
                ring.insert(ring.end(), south.rbegin(), south.rend());
                if (std::vector<Part> polygons = bandPolygons(ring); !polygons.empty())
                    shapes.push_back(Shape{event, "band of " + phase, Geometry::Band, std::move(polygons)});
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
