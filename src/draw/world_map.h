#pragma once

// A map of the world or of a part of it, drawn on a canvas: an orthographic view (the
// globe as seen from far away, centred on a point) or a detail in the equirectangular
// projection, with the coastlines and land borders, a graticule with its labels, and the
// lines and points a caller adds by latitude and longitude.

#include <string_view>
#include <utility>
#include <vector>

#include "draw/canvas.h"

namespace sx::draw {

// A point on the Earth, degrees: latitude north, longitude east positive.
struct GeoPoint {
    double latitude = 0.0, longitude = 0.0;
};

class WorldMap {
public:
    // The whole visible hemisphere centred on `centre`, in a disc of `radius` about (cx, cy).
    static WorldMap orthographic(GeoPoint centre, double cx, double cy, double radius);
    // The orthographic view centred on `centre`, enlarged so that every point of `fit`
    // stands within the rectangle (x0, y0)-(x1, y1), and cut to it: a detail without the
    // distortion of a projection of the plane near the poles.
    static WorldMap orthographicDetail(GeoPoint centre, const std::vector<GeoPoint>& fit, double x0, double y0, double x1,
                                       double y1);
    // The box of latitudes and longitudes (west may exceed east across the date line),
    // drawn in the rectangle (x0, y0)-(x1, y1) with equal scales along the parallel of
    // the box's middle and the meridian.
    static WorldMap detail(double south, double north, double west, double east, double x0, double y0, double x1, double y1);

    // Where a point falls on the page; false when it is on the far side of the globe or
    // outside the detail's rectangle.
    bool project(GeoPoint p, double& x, double& y) const;

    // The map's frame, its coastlines and borders, and a graticule every `step` degrees
    // with labels.
    void drawBase(Canvas& canvas, double step) const;
    // A line through the points, broken where it leaves the visible part of the map.
    void drawLine(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed,
                  std::string_view tag = {}) const;

    // A curve sampled more finely than the page shows (a horizon, a terminator): drawn as
    // drawLine, its points thinned to within a quarter point of it.
    void drawCurve(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed,
                   std::string_view tag = {}) const;

    // The map's scale at its centre.
    double pointsPerDegree() const;

private:
    bool orthographic_ = true;
    bool cut_ = false;  // an orthographic view cut to its rectangle
    GeoPoint centre_;
    double sinLat0_ = 0.0, cosLat0_ = 1.0;
    double cx_ = 0.0, cy_ = 0.0, radius_ = 1.0;
    // The detail: its box and its rectangle.
    double south_ = 0.0, north_ = 0.0, west_ = 0.0, east_ = 0.0;
    double x0_ = 0.0, y0_ = 0.0, x1_ = 0.0, y1_ = 0.0, scale_ = 1.0;

    // The point's place and whether it is seen, without the check of the rectangle: the
    // orthographic "z" (above 0 on the near side), or for the detail its signed distance
    // inside the rectangle.
    void place(GeoPoint p, double& x, double& y, double& seen) const;
    void drawGraticule(Canvas& canvas, double step) const;
    // drawLine, the coastlines' points thinned to what the page shows (`thinned`), the
    // pieces gathered into `gathered` instead of drawn when it is given.
    using Lines = std::vector<std::vector<std::pair<double, double>>>;
    void drawPieces(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed, std::string_view tag,
                    bool thinned, Lines* gathered) const;
};

}  // namespace sx::draw
