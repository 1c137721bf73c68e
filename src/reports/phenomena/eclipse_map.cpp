/*
 * Draws the maps of the phenomena onto a draw::Canvas: a solar eclipse on a globe centred at
 * greatest eclipse with, for a central eclipse, a detail map of the path below; a lunar eclipse on
 * a world map shaded where the Moon is down at P1 and P4; an occultation on a globe with its band,
 * limits and a central line coloured by the sky it passes under. Each map reads the eclipse's path
 * rows and its traced ShadowOutline from the PhenomenaResult, matched to the event by its TT.
 * eclipseMapPages and occultationMapPages record commands page by page (occultations four to a
 * page), and eclipseMapSvg draws the first eclipse, or else the first occultation, on one A4 SVG
 * page.
 */
#include "reports/phenomena/eclipse_map.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "draw/world_map.h"
#include "reports/phenomena/eclipse_pages.h"
#include "reports/phenomena/phenomena_words.h"
#include "shell/iso_date.h"

namespace sx {

namespace {

using draw::Colour;
using draw::Command;
using draw::GeoPoint;

// Colours as red, green and blue fractions 0..1. drawLegend tells the central line from the others
// by its red component alone, so kCentral's red must stay unlike every other line colour's red.
constexpr Colour kBlack{0, 0, 0}, kCentral{0.72, 0.08, 0.08}, kLimit{0.10, 0.28, 0.72}, kObserver{0.05, 0.45, 0.10},
    kText{0.15, 0.15, 0.15}, kPartial{0.55, 0.35, 0.05}, kHorizon{0.45, 0.25, 0.55};
// In the canvas's units; on the A4 page of eclipseMapSvg, points.
constexpr double kMargin = 42.0;

// The pattern must take exactly one double; anything past 63 characters is cut off by snprintf.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Hemisphere letters in place of signs: -33.456, 151.2 gives "33.46°S 151.20°E"; zero latitude
// counts as N and zero longitude as E.
std::string placeLabel(double latitude, double longitude) {
    return format("%.2f", std::fabs(latitude)) + "\u00b0" + (latitude < 0.0 ? "S " : "N ") + format("%.2f", std::fabs(longitude)) +
           "\u00b0" + (longitude < 0.0 ? "W" : "E");
}

// The eclipse's path: its rows every five minutes of UT, and three lines through them.
struct Path {
    // Pointers into result.paths, so a Path is only good while that result lives unchanged.
    std::vector<const PathPoint*> rows;
    // Rows whose limit or centre is NaN are skipped, so these lines can hold fewer points than
    // `rows` and each other.
    std::vector<GeoPoint> central, north, south;
    // The limits traced to the Earth's edge, when the outlines were traced: drawn instead
    // of the rows' (which stop short of the ends).
    std::vector<std::vector<events::ShadowPoint>> tracedNorth, tracedSouth;
};

// The first outline whose eventTt equals the event's TT, or null when none was traced.
const events::ShadowOutline* outlineOf(const PhenomenaResult& result, const Phenomenon& e) {
    for (const events::ShadowOutline& o : result.outlines)
        if (o.eventTt == e.tt) return &o;
    return nullptr;
}

// Rows belong to the event when their eclipseTt equals its TT. The traced limits are taken only
// when both a northern and a southern one exist, so drawPath never mixes traced limits with the
// rows'.
Path pathOf(const PhenomenaResult& result, const Phenomenon& e) {
    Path path;
    for (const PathPoint& row : result.paths) {
        if (row.eclipseTt != e.tt) continue;
        path.rows.push_back(&row);
        if (!std::isnan(row.centralLatitude)) path.central.push_back(GeoPoint{row.centralLatitude, row.centralLongitude});
        if (!std::isnan(row.northLatitude)) path.north.push_back(GeoPoint{row.northLatitude, row.northLongitude});
        if (!std::isnan(row.southLatitude)) path.south.push_back(GeoPoint{row.southLatitude, row.southLongitude});
    }
    if (const events::ShadowOutline* o = outlineOf(result, e); o && !o->umbraNorth.empty() && !o->umbraSouth.empty()) {
        path.tracedNorth = o->umbraNorth;
        path.tracedSouth = o->umbraSouth;
    }
    return path;
}


// Keeps only the position of each point, dropping its time and the rest.
std::vector<GeoPoint> geoLine(const std::vector<events::ShadowPoint>& points) {
    std::vector<GeoPoint> line;
    line.reserve(points.size());
    for (const events::ShadowPoint& p : points) line.push_back(GeoPoint{p.latitude, p.longitude});
    return line;
}

// Declared ahead so that drawOutline can use it; defined further down.
std::string utClock(double ut);

using astro::kPi;
// Multiply degrees by it for radians; divide radians by it for degrees.
constexpr double kRadians = astro::kRadiansPerDegree;

// Any kind not listed, EclipseP4 among them, gets "P4"; the greatest eclipse itself is "Max".
std::string contactName(PhenomenonKind kind) {
    switch (kind) {
        case PhenomenonKind::EclipseP1: return "P1";
        case PhenomenonKind::EclipseU1: return "U1";
        case PhenomenonKind::EclipseU2: return "U2";
        case PhenomenonKind::EclipseU3: return "U3";
        case PhenomenonKind::EclipseU4: return "U4";
        case PhenomenonKind::LunarEclipse: return "Max";
        default: return "P4";
    }
}

// The outline of the partial eclipse: its northern and southern limits, the curves where
// it begins or ends at sunrise or sunset (dashed), and where the penumbra first and last
// touches the Earth (P1, P4) with their times.
void drawOutline(draw::Canvas& canvas, const draw::WorldMap& map, const events::ShadowOutline& o, double utLessTt) {
    // Each limit may come in several pieces, drawn as separate lines.
    for (const auto* pieces : {&o.north, &o.south})
        for (const auto& piece : *pieces) map.drawLine(canvas, geoLine(piece), kPartial, 0.9, false, "partial limit");
    for (const auto& curve : o.horizon) map.drawLine(canvas, geoLine(curve), kHorizon, 0.7, true, "horizon curve");
    // A contact is skipped when it was never found (its TT NaN) or when it does not project (on
    // the globe's far side or off the map); its label shows UT, got from its TT by adding UT − TT.
    for (const auto& [point, name] : {std::pair{&o.first, "P1 "}, std::pair{&o.last, "P4 "}}) {
        double x = 0.0, y = 0.0;
        if (std::isnan(point->tt) || !map.project(GeoPoint{point->latitude, point->longitude}, x, y)) continue;
        canvas.circle(x, y, 2.2, kHorizon, true, 0.0);
        canvas.text(x + 3.5, y + 8.0, name + utClock(point->tt + utLessTt), kHorizon, 6.5, Command::Face::SansBold,
                    Command::Align::Left);
    }
}

// Minutes of UT since midnight, to the minute.
long long minuteOf(double ut) {
    // A Julian day starts at noon, so adding half a day puts midnight at the fraction 0. The %
    // 1440 folds a rounding up to 1440 at the day's end back to 0. Example: ut 2460000.75 gives
    // fraction 0.25, minute 360, 06:00.
    const double day = ut + 0.5 - std::floor(ut + 0.5);
    return std::llround(day * 1440.0) % 1440;
}

// The path on a map: the limits, the central line, a tick every ten minutes of UT and a
// label wherever there is room for one, at least every `labelMinutes`.
void drawPath(draw::Canvas& canvas, const draw::WorldMap& map, const Path& path, int labelMinutes) {
    // The rows' limits are drawn only when there are no traced limits, which take their place.
    if (path.tracedNorth.empty()) {
        map.drawLine(canvas, path.north, kLimit, 0.8, false, "northern limit");
        map.drawLine(canvas, path.south, kLimit, 0.8, false, "southern limit");
    }
    for (const auto& piece : path.tracedNorth) map.drawLine(canvas, geoLine(piece), kLimit, 0.8, false, "northern limit");
    for (const auto& piece : path.tracedSouth) map.drawLine(canvas, geoLine(piece), kLimit, 0.8, false, "southern limit");
    map.drawLine(canvas, path.central, kCentral, 1.4, false, "central line");
    // Far off the page, so the first qualifying row always gets its label.
    double lastX = -1e9, lastY = -1e9;
    for (const PathPoint* row : path.rows) {
        if (std::isnan(row->centralLatitude)) continue;
        const long long minute = minuteOf(row->ut);
        // Only rows on a whole ten minutes get a dot; rows every five minutes give a dot on every
        // other one.
        if (minute % 10 != 0) continue;
        double x = 0.0, y = 0.0;
        if (!map.project(GeoPoint{row->centralLatitude, row->centralLongitude}, x, y)) continue;
        canvas.circle(x, y, 1.6, kCentral, true, 0.0);
        // A label further needs its minute to be a multiple of labelMinutes and its dot 28 units
        // from the last label. With labelMinutes 30, 10:10 gets a dot only, and 10:30 a dot and a
        // label if there is room.
        if (minute % labelMinutes != 0 || std::hypot(x - lastX, y - lastY) < 28.0) continue;
        char text[8];
        // Room for "HH:MM" and the terminating null.
        std::snprintf(text, sizeof text, "%02lld:%02lld", minute / 60, minute % 60);
        canvas.text(x + 3.0, y - 3.0, text, kCentral, 6.5, Command::Face::Sans, Command::Align::Left);
        lastX = x, lastY = y;
    }
}

void drawMarks(draw::Canvas& canvas, const draw::WorldMap& map, const Phenomenon& e, const PhenomenaRequest& request,
               const Path& path) {
    double x = 0.0, y = 0.0;
    // The greatest-eclipse mark: an open circle with a cross through it.
    if (map.project(GeoPoint{e.latitude, e.longitude}, x, y)) {
        canvas.circle(x, y, 3.2, kBlack, false, 1.0);
        canvas.line(x - 5.0, y, x + 5.0, y, kBlack, 0.6, false);
        canvas.line(x, y - 5.0, x, y + 5.0, kBlack, 0.6, false);
    }
    // The observer is marked only when the request has a place and it projects onto this map.
    if (!request.hasPlace || !map.project(GeoPoint{request.latitude, request.longitude}, x, y)) return;
    canvas.circle(x, y, 2.6, kObserver, true, 0.0);
    // The label on the side of the mark farthest from the path, so that neither hides
    // the other.
    struct Spot {
        double dx, dy;
        Command::Align align;
    };
    // Four label placements: below right, above left, above right, below left of the mark.
    constexpr Spot kSpots[] = {{4.0, 9.0, Command::Align::Left}, {-4.0, -4.0, Command::Align::Right},
                               {4.0, -4.0, Command::Align::Left}, {-4.0, 9.0, Command::Align::Right}};
    const Spot* best = &kSpots[0];
    double bestDistance = -1.0;
    for (const Spot& spot : kSpots) {
        // Roughly the middle of the label: 14 units along the side its text runs to, and 2.5 up
        // from its baseline.
        const double lx = x + spot.dx + (spot.align == Command::Align::Left ? 14.0 : -14.0), ly = y + spot.dy - 2.5;
        double nearest = 1e9;
        for (const std::vector<GeoPoint>* line : {&path.central, &path.north, &path.south})
            for (const GeoPoint& p : *line) {
                double px = 0.0, py = 0.0;
                if (map.project(p, px, py)) nearest = std::min(nearest, std::hypot(px - lx, py - ly));
            }
        // Keeps the spot whose nearest path point is farthest; the small tolerance keeps the
        // earlier spot on a tie. When no path point projects, every spot scores 1e9 and the first
        // is kept.
        if (nearest > bestDistance + 1e-9) {
            bestDistance = nearest;
            best = &spot;
        }
    }
    canvas.text(x + best->dx, y + best->dy, "Observer", kObserver, 6.5, Command::Face::SansBold, best->align);
}

// The box of the path with a margin: south, north, west, east (west may exceed east).
void pathBox(const Path& path, const Phenomenon& e, double& south, double& north, double& west, double& east) {
    // Longitudes are measured from greatest eclipse with wrap180, so a path across the date line
    // stays one range; lo and hi start at 0, so the box always holds the greatest eclipse's
    // meridian.
    south = 90.0, north = -90.0;
    double lo = 0.0, hi = 0.0;
    for (const std::vector<GeoPoint>* line : {&path.central, &path.north, &path.south})
        for (const GeoPoint& p : *line) {
            south = std::min(south, p.latitude);
            north = std::max(north, p.latitude);
            const double d = astro::wrap180(p.longitude - e.longitude);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    // Margins of 15% of the latitude span (at least 2°) and 10% of the longitude span (at least
    // 3°); a path from 10°N to 30°N gives 7°N to 33°N.
    const double latMargin = std::max(2.0, 0.15 * (north - south)), lonMargin = std::max(3.0, 0.1 * (hi - lo));
    south = std::max(-89.0, south - latMargin);
    north = std::min(89.0, north + latMargin);
    // Wrapping back to -180..180 can leave west above east. Example: greatest eclipse at 170°,
    // path from 160° to -170°: lo -10, hi 20, margin 3, so west 157 and east -167; the caller adds
    // 360 to the span, 36°.
    west = astro::wrap180(e.longitude + lo - lonMargin);
    east = astro::wrap180(e.longitude + hi + lonMargin);
}

// A graticule's spacing that gives a handful of lines over `span` degrees.
double gridStep(double span) {
    // The smallest step giving at most eight intervals: a span of 36° gives 36/5 = 7.2, so 5°;
    // beyond 240° it stays 30°.
    for (const double step : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0})
        if (span / step <= 8.0) return step;
    return 30.0;
}

// Through unsigned char, since std::tolower is undefined for negative values other than EOF.
std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string utClock(double ut) { return julianToIso(ut, 0).substr(11, 5); }

void drawLegend(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& e, const PhenomenaRequest& request,
                bool central, double x, double y) {
    // One legend row: a dot or a line sample, then its words, then 11 units down. The line is
    // drawn 1.4 wide for the central colour and 0.8 for any other.
    const auto row = [&](Colour c, bool dot, const std::string& words) {
        if (dot) canvas.circle(x + 9.0, y - 2.5, 2.4, c, true, 0.0);
        else canvas.line(x, y - 2.5, x + 18.0, y - 2.5, c, c.r == kCentral.r ? 1.4 : 0.8, false);
        canvas.text(x + 24.0, y, words, kText, 8.0, Command::Face::Sans, Command::Align::Left);
        y += 11.0;
    };
    if (central) {
        row(kCentral, false, "Central line, a dot every 10 minutes of UT");
        row(kLimit, false, std::string("Limits of the ") + (e.eclipse == EclipseType::Annular ? "annular" : "total") +
                               " phase (the " + (e.eclipse == EclipseType::Annular ? "antumbra" : "umbra") + "'s edges)");
    }
 // The partial limits always have a row; the horizon row below is drawn by hand because its sample
 // is dashed.
 row(kPartial, false, "Northern and southern limits of the partial eclipse");
    canvas.line(x, y - 2.5, x + 18.0, y - 2.5, kHorizon, 0.7, true);
    canvas.text(x + 24.0, y, "The eclipse begins or ends at sunrise or sunset; P1, P4: the partial eclipse begins and ends (UT)",
                kText, 8.0, Command::Face::Sans, Command::Align::Left);
    y += 11.0;
    canvas.circle(x + 9.0, y - 2.5, 3.2, kBlack, false, 1.0);
    canvas.text(x + 24.0, y,
                "Greatest eclipse " + utClock(e.ut) + " UT at " + placeLabel(e.latitude, e.longitude) + ", magnitude " +
                    format("%.4f", e.magnitude),
                kText, 8.0, Command::Face::Sans, Command::Align::Left);
    y += 11.0;
    // The observer's rows need a place. Their circumstances come from an EclipseMax within half a
    // day of this eclipse; if several match, the last one in the list wins.
    if (!request.hasPlace) return;
    std::string seen = "no eclipse there", distance;
    for (const Phenomenon& p : result.list)
        if (p.kind == PhenomenonKind::EclipseMax && std::fabs(p.tt - e.tt) < 0.5) {
            seen = lowerCase(eclipseTypeWord(p.eclipse)) + ", magnitude " + format("%.3f", p.magnitude) + " at " + utClock(p.ut) +
                   " UT" + (p.aboveHorizon ? "" : " (the Sun below the horizon)");
            distance = pathDistanceText(p);
        }
    row(kObserver, true, "Observer at " + placeLabel(request.latitude, request.longitude) + ": " + seen);
    if (!distance.empty()) {
        // The distance text is capitalised at its first byte to start its own line.
        distance[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(distance[0])));
        canvas.text(x + 24.0, y, distance, kText, 8.0, Command::Face::Sans, Command::Align::Left);
    }
}

}  // namespace

void drawSolarEclipseMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& e,
                         const PhenomenaRequest& request, double width, double height) {
    const Path path = pathOf(result, e);
    // A central phase needs at least two points of the central line; with fewer only the globe is
    // drawn.
    const bool central = path.central.size() >= 2;
    canvas.text(kMargin, kMargin, eclipseTitle(e, "SUN"), kBlack, 12.0, Command::Face::SerifBold, Command::Align::Left);
    canvas.text(kMargin, kMargin + 13.0, "Where it is seen: the hemisphere about greatest eclipse" +
                                             std::string(central ? ", and the path of the central phase" : ""),
                kText, 8.5, Command::Face::SerifItalic, Command::Align::Left);
    // The globe above, the detail below it; a partial eclipse has only the globe, larger.
    const double top = kMargin + 24.0;
    const double legendHeight = 84.0;
    // A central eclipse leaves room below its globe for the detail, so the globe takes 0.28 of the
    // free height; a partial one takes half. On the A4 page the free height is 842 − 66 − 84 − 42
    // = 650, so the radius is 182 or 255.5 (half the width, 255.5, being the other limit).
    const double globeRadius = central ? std::min((width - 2.0 * kMargin) / 2.0, (height - top - legendHeight - kMargin) * 0.28)
                                       : std::min((width - 2.0 * kMargin) / 2.0, (height - top - legendHeight - kMargin) / 2.0);
    const double cx = width / 2.0, cy = top + globeRadius;
    const draw::WorldMap globe = draw::WorldMap::orthographic(GeoPoint{e.latitude, e.longitude}, cx, cy, globeRadius);
    globe.drawBase(canvas, 30.0);
    const events::ShadowOutline* outline = outlineOf(result, e);
    if (outline) drawOutline(canvas, globe, *outline, e.ut - e.tt);
    if (central) drawPath(canvas, globe, path, 30);
    drawMarks(canvas, globe, e, request, path);
    double legendY = cy + globeRadius + 24.0;
    if (central) {
        double south = 0.0, north = 0.0, west = 0.0, east = 0.0;
        pathBox(path, e, south, north, west, east);
        // The detail fills the height between the globe and the legend.
        const double y0 = cy + globeRadius + 22.0, y1 = height - kMargin - legendHeight - 12.0;
        double span = east - west;
        if (span <= 0.0) span += 360.0;
        // Within 60 degrees of the equator the plate carree with its parallels straight
        // reads best; a path that reaches higher is shown on the enlarged globe, where the
        // parallels converge as they do.
        const bool polar = north > 60.0 || south < -60.0;
        std::vector<GeoPoint> all = path.central;
        all.insert(all.end(), path.north.begin(), path.north.end());
        all.insert(all.end(), path.south.begin(), path.south.end());
        const draw::WorldMap detail =
            polar ? draw::WorldMap::orthographicDetail(GeoPoint{e.latitude, e.longitude}, all, kMargin + 26.0, y0, width - kMargin, y1)
                  : draw::WorldMap::detail(south, north, west, east, kMargin + 26.0, y0, width - kMargin, y1);
        // Plate carrée gets a grid from the larger of its longitude and latitude spans; the polar
        // detail a fixed 10°.
        detail.drawBase(canvas, polar ? 10.0 : gridStep(std::max(span, north - south)));
        if (outline) drawOutline(canvas, detail, *outline, e.ut - e.tt);
        drawPath(canvas, detail, path, 10);
        drawMarks(canvas, detail, e, request, path);
        legendY = y1 + 22.0;
    }
    drawLegend(canvas, result, e, request, central, kMargin, legendY);
}

namespace {

constexpr Colour kShade{0.25, 0.25, 0.35};

// The latitude on a meridian where the Moon, in the zenith at (dec, lon0), stands at the
// altitude h (degrees): sin h = sin phi sin dec + cos phi cos dec cos H.
double horizonLatitude(double dec, double lon0, double longitude, double h) {
    // Writes sin h = a sin φ + b cos φ as r cos(φ − α) with α = atan2(a, b), so φ = α ∓ acos(sin h
    // / r). The minus root is taken unless it falls outside ±90°. Example: dec 20° on the
    // sub-point's meridian, h 0: α 20°, spread 90°, φ -70°, the point 90° from the sub-point. The
    // clamp keeps acos defined where no latitude reaches h.
    const double d = dec * kRadians, hour = (longitude - lon0) * kRadians;
    const double a = std::sin(d), b = std::cos(d) * std::cos(hour), r = std::hypot(a, b);
    const double alpha = std::atan2(a, b), spread = std::acos(std::clamp(std::sin(h * kRadians) / r, -1.0, 1.0));
    double phi = alpha - spread;
    if (phi < -kPi / 2.0 || phi > kPi / 2.0) phi = alpha + spread;
    return std::clamp(std::remainder(phi, 2.0 * kPi) / kRadians, -90.0, 90.0);
}

// The Moon's geocentric altitude at moonrise: its upper limb on the horizon with
// refraction, 0.7275 of its parallax less 34' (the Moon's mean parallax, 57').
constexpr double kMoonriseAltitude = 0.7275 * 57.0 / 60.0 - 34.0 / 60.0;

// The geocentric altitude of a body in the zenith at (dec, lon0), seen from (latitude, longitude),
// by the spherical law of cosines.
double moonAltitude(double dec, double lon0, double latitude, double longitude) {
    const double d = dec * kRadians, phi = latitude * kRadians, hour = (longitude - lon0) * kRadians;
    return std::asin(std::sin(phi) * std::sin(d) + std::cos(phi) * std::cos(d) * std::cos(hour)) / kRadians;
}

}  // namespace

void drawLunarEclipseMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& e,
                         const PhenomenaRequest& request, double width, double height) {
    canvas.text(kMargin, kMargin, eclipseTitle(e, "MOON"), kBlack, 12.0, Command::Face::SerifBold, Command::Align::Left);
    canvas.text(kMargin, kMargin + 13.0, "Where the Moon is up at each contact: the curves of moonrise and moonset", kText, 8.5,
                Command::Face::SerifItalic, Command::Align::Left);
    std::vector<const Phenomenon*> contacts;
    for (const Phenomenon& p : result.list)
        if (std::fabs(p.tt - e.tt) < 0.3 && ((p.kind >= PhenomenonKind::EclipseP1 && p.kind <= PhenomenonKind::EclipseP4) || &p == &e) &&
            !std::isnan(p.latitude))
            contacts.push_back(&p);
    const double x0 = kMargin, x1 = width - kMargin, y0 = kMargin + 30.0;
    // One unit per degree both ways (170° of latitude over 360° of width), capped to leave 80
    // units for the legend.
    const double y1 = std::min(y0 + (x1 - x0) * 170.0 / 360.0, height - kMargin - 80.0);
    const draw::WorldMap map = draw::WorldMap::detail(-85.0, 85.0, -180.0, 180.0, x0, y0, x1, y1);
    // Shaded where the Moon is down at P1, and again where it is down at P4: clear where the
    // whole eclipse is seen, darkest where none of it is.
    for (const Phenomenon* c : contacts) {
        if (c->kind != PhenomenonKind::EclipseP1 && c->kind != PhenomenonKind::EclipseP4) continue;
        std::vector<std::pair<double, double>> area;
        // The Moon's altitude near the south pole, on the meridian opposite the sub-lunar one,
        // tells whether the Moon-down side lies below or above the curve; the polygon is closed
        // through the bottom or the top corners to match.
        const bool southDown = moonAltitude(c->latitude, c->longitude, -84.9, c->longitude + 180.0) < kMoonriseAltitude;
        for (double lon = -180.0; lon <= 180.0; lon += 2.0) {
            double x = 0.0, y = 0.0;
            // The curve every 2°, kept just inside the map's edges. Each contact's area is laid at
            // opacity 0.22, so where the Moon is down at both P1 and P4 two layers overlap and it
            // is darkest.
            if (map.project(GeoPoint{std::clamp(horizonLatitude(c->latitude, c->longitude, lon, kMoonriseAltitude), -84.9, 84.9), std::clamp(lon, -179.99, 179.99)}, x, y))
                area.emplace_back(x, y);
        }
        area.emplace_back(x1, southDown ? y1 : y0);
        area.emplace_back(x0, southDown ? y1 : y0);
        canvas.polygon(area, kShade, 0.22);
    }
    // The base goes on after the shading, so that its coasts and grid lie on top.
    map.drawBase(canvas, 30.0);
    // The curves, each labelled where it crosses the equator.
    for (const Phenomenon* c : contacts) {
        std::vector<GeoPoint> curve;
        for (double lon = -180.0; lon <= 180.0; lon += 1.0)
            curve.push_back(GeoPoint{horizonLatitude(c->latitude, c->longitude, lon, kMoonriseAltitude), lon});
        // P1 and P4 dashed in the horizon colour; the umbral contacts and Max solid in the limit
        // colour.
        const bool outer = c->kind == PhenomenonKind::EclipseP1 || c->kind == PhenomenonKind::EclipseP4;
        map.drawCurve(canvas, curve, outer ? kHorizon : kLimit, 0.8, outer, "moon horizon");
        const std::string name = contactName(c->kind);
        for (const double side : {-90.0, 90.0}) {
            // Where the curve crosses the equator: 90 degrees from the sub-lunar meridian.
            double x = 0.0, y = 0.0;
            // On the equator the sub-lunar point is 90° away along it, so each curve is labelled
            // on both sides.
            const double lon = astro::wrap180(c->longitude + side);
            if (map.project(GeoPoint{horizonLatitude(c->latitude, c->longitude, lon, kMoonriseAltitude), lon}, x, y))
                canvas.text(x + 2.0, y - 2.0, name, outer ? kHorizon : kLimit, 6.5, Command::Face::SansBold, Command::Align::Left);
        }
    }
    double x = 0.0, y = 0.0;
    if (map.project(GeoPoint{e.latitude, e.longitude}, x, y)) {
        canvas.circle(x, y, 3.2, kBlack, false, 1.0);
        canvas.line(x - 5.0, y, x + 5.0, y, kBlack, 0.6, false);
        canvas.line(x, y - 5.0, x, y + 5.0, kBlack, 0.6, false);
    }
    if (request.hasPlace && map.project(GeoPoint{request.latitude, request.longitude}, x, y)) {
        canvas.circle(x, y, 2.6, kObserver, true, 0.0);
        canvas.text(x + 4.0, y + 9.0, "Observer", kObserver, 6.5, Command::Face::SansBold, Command::Align::Left);
    }
    // The legend: the contacts' instants, and the shading.
    double ly = y1 + 24.0;
    const auto row = [&](const std::string& words) {
        canvas.text(kMargin + 24.0, ly, words, kText, 8.0, Command::Face::Sans, Command::Align::Left);
        ly += 11.0;
    };
    canvas.line(kMargin, ly - 2.5, kMargin + 18.0, ly - 2.5, kHorizon, 0.8, true);
    row("Moonrise and moonset at the penumbral contacts P1 and P4 (the Moon's upper limb on the horizon)");
    if (e.eclipse != EclipseType::Penumbral) {
        canvas.line(kMargin, ly - 2.5, kMargin + 18.0, ly - 2.5, kLimit, 0.8, false);
        row("Moonrise and moonset at the umbral contacts and at greatest eclipse");
    }
    // The swatch is drawn at twice the map's 0.22, for the areas where two layers overlap.
    canvas.polygon({{kMargin, ly - 7.0}, {kMargin + 18.0, ly - 7.0}, {kMargin + 18.0, ly + 1.0}, {kMargin, ly + 1.0}}, kShade, 0.44);
    row("No part of the eclipse seen (the Moon down at P1 and at P4); lighter: a part of it; clear: all of it");
    canvas.circle(kMargin + 9.0, ly - 2.5, 3.2, kBlack, false, 1.0);
    row("The Moon in the zenith at greatest eclipse, " + utClock(e.ut) + " UT");
    std::string times;
    for (const Phenomenon* c : contacts) times += (times.empty() ? "" : ", ") + contactName(c->kind) + " " + utClock(c->ut);
    row("Contacts (UT): " + times);
}

namespace {

// Through unsigned char, as lowerCase does.
std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The sky an occultation happens in at a point of its track: by day (the Sun's upper limb
// up), in twilight (the Sun less than 12 degrees down) or at night.
int skyClass(double sunAltitude) { return sunAltitude > -50.0 / 60.0 ? 2 : sunAltitude > -12.0 ? 1 : 0; }

// Night and twilight share a colour and are told apart by width and dashing.
constexpr Colour kNight{0.05, 0.10, 0.45}, kDay{0.90, 0.60, 0.15}, kBand{0.30, 0.45, 0.85};

}  // namespace

void drawOccultationMap(draw::Canvas& canvas, const PhenomenaResult& result, const Phenomenon& e,
                        const PhenomenaRequest& request, double x0, double y0, double width, double height, bool full) {
    const events::ShadowOutline* o = outlineOf(result, e);
    // A full page gets larger type than a cell of the grid.
    const double size = full ? 12.0 : 8.5, small = full ? 8.0 : 6.0;
    const std::string when = julianToIso(e.ut, 0).substr(0, 10) + " " + utClock(e.ut) + " UT";
    canvas.text(x0, y0 + size, full ? upperCase("Occultation of " + occultedName(e) + " by the Moon") + "   " + when
                                    : occultedName(e) + ", " + when,
                kBlack, size, Command::Face::SerifBold, Command::Align::Left);
    // Without a traced outline only the title is drawn.
    if (!o) return;
    const double legendHeight = full ? 70.0 : 30.0, top = y0 + size + 8.0;
    const double radius = std::min(width / 2.0, (height - (top - y0) - legendHeight) / 2.0);
    GeoPoint centre{e.latitude, e.longitude};
    // The globe is centred on the middle of the central line; failing that, on the middle of the
    // first northern limit piece, then on P1, then on greatest occultation.
    if (!o->central.empty()) centre = GeoPoint{o->central[o->central.size() / 2].latitude, o->central[o->central.size() / 2].longitude};
    else if (!o->north.empty()) centre = GeoPoint{o->north[0][o->north[0].size() / 2].latitude, o->north[0][o->north[0].size() / 2].longitude};
    else if (!std::isnan(o->first.tt)) centre = GeoPoint{o->first.latitude, o->first.longitude};
    const draw::WorldMap globe = draw::WorldMap::orthographic(centre, x0 + width / 2.0, top + radius, radius);
    // The band, shaded where it lies wholly on the near side.
    if (const std::vector<events::ShadowPoint> band = events::bandOutline(*o); !band.empty()) {
        std::vector<std::pair<double, double>> area;
        bool seen = true;
        for (const events::ShadowPoint& p : band) {
            double x = 0.0, y = 0.0;
            seen = seen && globe.project(GeoPoint{p.latitude, p.longitude}, x, y);
            area.emplace_back(x, y);
        }
        if (seen) canvas.polygon(area, kBand, 0.15);
    }
    globe.drawBase(canvas, 30.0);
    // Day and night at greatest: where the Sun rises or sets, and where it is 12 degrees down.
    if (!std::isnan(o->sunLatitude))
        for (const double h : {-50.0 / 60.0, -12.0}) {
            std::vector<GeoPoint> line;
            for (double lon = -180.0; lon <= 180.0; lon += 1.0)
                line.push_back(GeoPoint{horizonLatitude(o->sunLatitude, o->sunLongitude, lon, h), lon});
            // The test h > -1 tells the sunrise curve from the twilight one.
            globe.drawCurve(canvas, line, h > -1.0 ? kDay : kNight, 0.6, true, h > -1.0 ? "sunrise and sunset" : "sun 12 degrees down");
        }
    for (const auto* pieces : {&o->north, &o->south})
        for (const auto& piece : *pieces) globe.drawLine(canvas, geoLine(piece), kLimit, 0.9, false, "limit");
    for (const auto& curve : o->horizon) globe.drawCurve(canvas, geoLine(curve), kHorizon, 0.7, true, "horizon curve");
    // The track of the shadow's axis, in pieces by the sky it passes under.
    for (std::size_t k = 0; k + 1 < o->central.size();) {
        const int sky = skyClass(o->central[k].sunAltitude);
        std::vector<GeoPoint> piece{GeoPoint{o->central[k].latitude, o->central[k].longitude}};
        std::size_t n = k + 1;
        for (; n < o->central.size(); ++n) {
            piece.push_back(GeoPoint{o->central[n].latitude, o->central[n].longitude});
            if (skyClass(o->central[n].sunAltitude) != sky) break;
        }
        // Night 1.8 wide and solid, twilight 1.1 dashed in the night colour, day 1.1 solid in
        // orange.
        globe.drawLine(canvas, piece, sky == 2 ? kDay : kNight, sky == 0 ? 1.8 : 1.1, sky == 1, "central line");
        k = n;
    }
    double x = 0.0, y = 0.0;
    if (request.hasPlace && globe.project(GeoPoint{request.latitude, request.longitude}, x, y)) {
        canvas.circle(x, y, 2.6, kObserver, true, 0.0);
        canvas.text(x + 4.0, y + 9.0, "Observer", kObserver, 6.5, Command::Face::SansBold, Command::Align::Left);
    }
    // The legend starts below the globe's bottom edge.
    double ly = top + 2.0 * radius + (full ? 24.0 : 10.0);
    const auto row = [&](Colour c, bool dashed, double w, const std::string& words) {
        canvas.line(x0, ly - 2.5, x0 + 16.0, ly - 2.5, c, w, dashed);
        canvas.text(x0 + 20.0, ly, words, kText, small, Command::Face::Sans, Command::Align::Left);
        ly += small + 3.0;
    };
    if (full) {
        row(kLimit, false, 0.9, "Northern and southern limits of the band where it is seen; shaded: the band");
        row(kHorizon, true, 0.7, "It begins or ends with " + occultedName(e) + " rising or setting");
        row(kNight, false, 1.8, "Central line at night; dashed: in twilight (the Sun less than 12\u00b0 down); orange: by day");
        row(kDay, true, 0.6, "Sunrise and sunset at " + utClock(e.ut) + " UT; blue dashed: the Sun 12\u00b0 down");
    } else {
        row(kNight, false, 1.8, "night; dashed twilight; orange day. Dashed purple: " + occultedName(e) + " on the horizon");
    }
}

std::vector<std::vector<draw::Command>> eclipseMapPages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                                        double width, double height) {
    std::vector<std::vector<draw::Command>> pages;
    // One page for each solar or lunar eclipse, in list order; occultations and contacts get none
    // here.
    for (const Phenomenon& p : result.list) {
        if (p.kind != PhenomenonKind::SolarEclipse && p.kind != PhenomenonKind::LunarEclipse) continue;
        draw::RecordingCanvas canvas;
        if (p.kind == PhenomenonKind::SolarEclipse) drawSolarEclipseMap(canvas, result, p, request, width, height);
        else drawLunarEclipseMap(canvas, result, p, request, width, height);
        pages.push_back(std::move(canvas.commands));
    }
    return pages;
}

std::vector<std::vector<draw::Command>> occultationMapPages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                                            double width, double height) {
    std::vector<std::vector<draw::Command>> pages;
    draw::RecordingCanvas canvas;
    int slot = 0;
    // A 2×2 grid with a 20-unit gap between columns and 14 between rows, under a 16-unit heading.
    const double cellWidth = (width - 2.0 * kMargin - 20.0) / 2.0, cellHeight = (height - 2.0 * kMargin - 30.0) / 2.0;
    for (const Phenomenon& p : result.list) {
        if (p.kind != PhenomenonKind::Occultation) continue;
        if (slot == 0)
            canvas.text(kMargin, kMargin, "OCCULTATIONS BY THE MOON: WHERE THEY ARE SEEN", kBlack, 12.0, Command::Face::SerifBold,
                        Command::Align::Left);
        // Column from slot % 2, row from slot / 2: slot 3 lands in the right column of the lower
        // row.
        const double x = kMargin + (slot % 2) * (cellWidth + 20.0), y = kMargin + 16.0 + (slot / 2) * (cellHeight + 14.0);
        drawOccultationMap(canvas, result, p, request, x, y, cellWidth, cellHeight, false);
        if (++slot == 4) {
            pages.push_back(std::move(canvas.commands));
            // Cleared after the move, since a moved-from vector holds no guaranteed contents.
            canvas.commands.clear();
            slot = 0;
        }
    }
    // A last, partly filled page is kept; with no occultations the result is empty.
    if (slot > 0) pages.push_back(std::move(canvas.commands));
    return pages;
}

std::string eclipseMapSvg(const PhenomenaResult& result, const PhenomenaRequest& request) {
    // The first eclipse; without one, the first occultation.
    const Phenomenon* first = nullptr;
    // An occultation is taken only while nothing has been chosen; an eclipse replaces a chosen
    // occultation and ends the search. A list of an occultation then a lunar eclipse draws the
    // lunar eclipse.
    for (const Phenomenon& p : result.list)
        if (p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::LunarEclipse ||
            (p.kind == PhenomenonKind::Occultation && !first)) {
            if (!first || first->kind == PhenomenonKind::Occultation) first = &p;
            if (p.kind != PhenomenonKind::Occultation) break;
        }
    if (first) {
        const Phenomenon& p = *first;
        // An A4 page in points.
        const std::string title = p.kind == PhenomenonKind::Occultation ? "Occultation of " + occultedName(p) + " by the Moon"
                                  : eclipseTitle(p, p.kind == PhenomenonKind::SolarEclipse ? "SUN" : "MOON");
        // 595 by 842 points.
        draw::SvgCanvas canvas(595.0, 842.0, title);
        if (p.kind == PhenomenonKind::SolarEclipse) drawSolarEclipseMap(canvas, result, p, request, 595.0, 842.0);
        else if (p.kind == PhenomenonKind::LunarEclipse) drawLunarEclipseMap(canvas, result, p, request, 595.0, 842.0);
        else drawOccultationMap(canvas, result, p, request, kMargin, kMargin, 595.0 - 2.0 * kMargin, 842.0 - 2.0 * kMargin, true);
        return canvas.finish();
    }
    // An empty string when the result holds no eclipse and no occultation.
    return {};
}

}  // namespace sx
