/*
 * Draws one night's altitude chart onto a canvas. nightChartSpan picks the UT span from sunset and
 * sunrise and snaps it to the sample step. drawNightChart then builds a Chart, which lays out the
 * box and draws in a fixed order: twilight shading, then the axes with their degree and hour
 * labels, then each body's curve with its transit mark and name. One LabelPlacer inside Chart
 * records every text box and mark as it is drawn, so the axis labels and earlier bodies claim
 * space before later names look for room. Bodies take colours by their index, and every body past
 * the ninth reuses the last colour.
 */
#include "reports/tonight/night_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/label_placer.h"
#include "events/altitude_events.h"

namespace sx {

namespace {

using draw::Colour;
using draw::Command;

constexpr Colour kBlack{0, 0, 0}, kText{0.15, 0.15, 0.15}, kGrid{0.70, 0.70, 0.70}, kShade{0.10, 0.12, 0.30};
// The bodies' colours, each also told apart in black and white by its label.
constexpr Colour kColours[] = {{0.25, 0.25, 0.25}, {0.55, 0.35, 0.10}, {0.80, 0.60, 0.00}, {0.80, 0.10, 0.10},
                               {0.90, 0.45, 0.00}, {0.45, 0.50, 0.10}, {0.00, 0.55, 0.55}, {0.10, 0.25, 0.80},
                               {0.55, 0.15, 0.65}};
constexpr double kLabelSize = 7.0;

using draw::LabelBox;

// The width of a text in the chart's sans, near enough to keep texts apart.
double widthOf(const std::string& text, double size) { return 0.64 * size * static_cast<double>(text.size()); }

class Chart {
public:
    // The plot area is inset from the given box: 30 units on the left for the degree labels, 20
    // below for the hour labels, and 6 at the top and right.
    Chart(draw::Canvas& canvas, const NightChartData& data, double x, double y, double width, double height)
        : canvas_(canvas), data_(data), x0_(x + 30.0), y0_(y + 6.0), x1_(x + width - 6.0), y1_(y + height - 20.0) {}

    // Both maps are linear: UT runs left to right from start to end, and altitude runs from 0 at
    // the bottom edge y1_ to 90 at the top edge y0_. Values outside 0 to 90 fall outside the
    // frame, which is why curve() drops the part below the horizon and clamps the part above 90.
    double xOf(double ut) const { return x0_ + (ut - data_.start) / (data_.end - data_.start) * (x1_ - x0_); }
    double yOf(double altitude) const { return y1_ - altitude / 90.0 * (y1_ - y0_); }

    void shade() {
        const NightSky& n = *data_.night;
        // Four translucent bands, each 0.09 opaque, are laid one over another: sunset to sunrise,
        // then dusk to dawn at -6, -12 and -18 degrees. Where the bands overlap the shade darkens,
        // so the darkest part of the chart marks astronomical night.
        const double levels[4] = {0.0, -6.0, -12.0, -18.0};
        for (int k = 0; k < 4; ++k) {
            double from = k == 0 ? n.sunset : n.dusk[k - 1], to = k == 0 ? n.sunrise : n.dawn[k - 1];
            if (std::isnan(from) && std::isnan(to)) {
                // With neither end present, the band covers the whole span only if the Sun's
                // lowest altitude goes below that level. Because the test is negated, a NaN
                // lowestSun also skips the band.
                if (!(n.lowestSun < levels[k])) continue;  // the Sun never so low
                from = data_.start, to = data_.end;       // below it all night
            }
            // When only one end is missing, the band is taken to run to that edge of the chart.
            if (std::isnan(from)) from = data_.start;
            if (std::isnan(to)) to = data_.end;
            // The band is clipped to the span, and a band that lies wholly outside it gives b <= a
            // and is not drawn.
            const double a = xOf(std::max(from, data_.start)), b = xOf(std::min(to, data_.end));
            if (b > a) canvas_.polygon({{a, y0_}, {b, y0_}, {b, y1_}, {a, y1_}}, kShade, 0.09);
        }
    }

    void axes() {
        // The horizon is drawn heavier than the 30-degree line, and each of the two is given its
        // own name.
        for (const double altitude : {0.0, 30.0}) canvas_.line(x0_, yOf(altitude), x1_, yOf(altitude), kBlack, altitude == 0.0 ? 0.9 : 0.5,
                                                               altitude != 0.0, altitude == 0.0 ? "horizon" : "30 degrees");
        for (int a = 10; a <= 90; a += 10)
            if (a != 30) canvas_.line(x0_, yOf(a), x1_, yOf(a), kGrid, 0.25, false);
        for (int a = 0; a <= 90; a += 10) {
            char text[8];
            // The degree sign is two bytes in UTF-8, so the widest label, "90°", needs 5 bytes and
            // fits in 8.
            std::snprintf(text, sizeof text, "%d\u00b0", a);
            text_(x0_ - 3.0, yOf(a) + 2.5, text, Command::Align::Right, kText);
        }
        // The zone's whole hours.
        const double offset = data_.zone->offsetMinutesAt(data_.start) / 1440.0;
        // This finds the first whole hour of the zone at or after start. Julian dates turn at
        // noon, so 0.5 is added before rounding and taken away after. Example: with offset 0 and
        // start at fraction .3 (19:12), (.3+.5)*24 = 19.2, which rounds up to 20; 20/24-0.5 =
        // .3333, which is 20:00. The 1e-9 keeps a start exactly on the hour from moving to the
        // next hour. The offset is read only once, at start.
        for (double local = std::ceil((data_.start + offset + 0.5) * 24.0 - 1e-9) / 24.0 - 0.5; local - offset <= data_.end;
             local += 1.0 / 24.0) {
            const double ut = local - offset, x = xOf(ut);
            canvas_.line(x, y1_, x, y1_ + 3.0, kBlack, 0.5, false);
            canvas_.line(x, y0_, x, y1_, kGrid, 0.2, false);
            // The clock's own hour: where summer time begins or ends in the night, the
            // labels after it say the new time.
            text_(x, y1_ + 11.0, data_.zone->isoTime(ut + 30.0 / 86400.0).substr(11, 2), Command::Align::Centre, kText);
        }
        canvas_.line(x0_, y0_, x1_, y0_, kBlack, 0.6, false);
        canvas_.line(x1_, y0_, x1_, y1_, kBlack, 0.6, false);
        canvas_.line(x0_, y1_, x1_, y1_, kBlack, 0.6, false);
        canvas_.line(x0_, y0_, x0_, y1_, kBlack, 0.6, false);
    }

    void curve(const NightCurve& c, Colour colour) {
        // The pieces above the horizon, each ending on it where the body rises or sets.
        std::vector<std::vector<std::pair<double, double>>> pieces;
        std::vector<std::pair<double, double>> piece;
        // Sample k lies at start + k*step. A NaN sample adds no point and starts no crossing.
        for (std::size_t k = 0; k < c.altitude.size(); ++k) {
            const double t = data_.start + static_cast<double>(k) * data_.step, a = c.altitude[k];
            const double previous = k > 0 ? c.altitude[k - 1] : NAN;
            // When the sign changes between two samples, the horizon crossing is found by linear
            // interpolation. Example: a setting body at 2 then -1 gives f = 2/3, two thirds of the
            // way through the step; a rising body at -1 then 2 gives f = 1/3. A rising crossing
            // starts a piece, and a setting crossing ends it.
            if (k > 0 && !std::isnan(previous) && !std::isnan(a) && (previous >= 0.0) != (a >= 0.0)) {
                const double f = previous / (previous - a), tc = t - data_.step + f * data_.step;
                piece.emplace_back(xOf(tc), yOf(0.0));
                if (a < 0.0) pieces.push_back(std::move(piece)), piece.clear();
            }
            if (!std::isnan(a) && a >= 0.0) piece.emplace_back(xOf(t), yOf(std::min(a, 90.0)));
        }
        // A trailing piece with a single point, such as a body that crosses the horizon at the
        // very last sample, is dropped.
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        for (const auto& p : pieces) canvas_.polyline(p, colour, 1.3, false, c.name);
        // The transit is marked only when it falls inside the span and above the horizon. Its box
        // is claimed so that names are not placed over it.
        if (!std::isnan(c.transit) && c.transit >= data_.start && c.transit <= data_.end && c.transitAltitude > 0.0) {
            const double x = xOf(c.transit), y = yOf(c.transitAltitude);
            canvas_.line(x, y - 4.0, x, y + 4.0, colour, 1.2, false, "transit " + c.name);
            placed_.take(LabelBox{x - 1.5, y - 4.0, x + 1.5, y + 4.0});
        }
        label(c, colour, pieces);
    }

    // The name beside the curve where it stands clear of every text placed: at its
    // highest point, or else further along.
    void label(const NightCurve& c, Colour colour, const std::vector<std::vector<std::pair<double, double>>>& pieces) {
        std::vector<std::pair<double, double>> points;
        for (const auto& p : pieces) points.insert(points.end(), p.begin(), p.end());
        if (points.empty()) return;
        std::vector<std::size_t> order(points.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        // Lower y means higher altitude, so the points are tried from the highest down. The stable
        // sort keeps equal heights in time order. For each point, a spot above the curve (-4) is
        // tried before one below it (+11).
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return points[a].second < points[b].second; });
        const double w = widthOf(c.name, kLabelSize);
        for (const std::size_t k : order)
            for (const double dy : {-4.0, 11.0}) {
                const auto [px, py] = points[k];
                // The clamp keeps the whole name inside the frame horizontally. A box that would
                // cross the top or bottom edge, or overlap any claimed box, is skipped. If no
                // point gives a free spot, the body gets no name.
                const double lx = std::clamp(px + 3.0, x0_ + 2.0, x1_ - w - 2.0), ly = py + dy;
                const LabelBox box{lx - 1.0, ly - kLabelSize, lx + w + 1.0, ly + 2.0};
                if (box.y0 < y0_ || box.y1 > y1_ || !placed_.free(box)) continue;
                canvas_.text(lx, ly, c.name, colour, kLabelSize, Command::Face::SansBold, Command::Align::Left);
                placed_.take(box);
                return;
            }
    }

    void legend(double x, double y) {
        canvas_.polygon({{x, y - 7.0}, {x + 14.0, y - 7.0}, {x + 14.0, y + 1.0}, {x, y + 1.0}}, kShade, 0.36);
        canvas_.text(x + 18.0, y,
                     "Shaded: twilight, darker for civil, nautical and astronomical, darkest at night. Apparent altitudes of the "
                     "centre as seen there; | transit",
                     kText, 6.5, Command::Face::Sans, Command::Align::Left);
    }

private:
    // Draws a text and claims its box, estimated by widthOf and shifted to match the alignment.
    // The box runs from kLabelSize above the baseline to 2 below it.
    void text_(double x, double y, const std::string& s, Command::Align align, Colour c) {
        canvas_.text(x, y, s, c, kLabelSize, Command::Face::Sans, align);
        const double w = widthOf(s, kLabelSize);
        const double left = align == Command::Align::Left ? x : align == Command::Align::Right ? x - w : x - w / 2.0;
        placed_.take(LabelBox{left, y - kLabelSize, left + w, y + 2.0});
    }

    draw::Canvas& canvas_;
    const NightChartData& data_;
    double x0_, y0_, x1_, y1_;
    draw::LabelPlacer placed_;
};

}  // namespace

void nightChartSpan(const NightSky& night, double step, double& start, double& end) {
    constexpr double kHour = 1.0 / 24.0;
    if (!std::isnan(night.sunset) && !std::isnan(night.sunrise)) {
        start = night.sunset - kHour;
        end = night.sunrise + kHour;
    } else {
        // No sunset or no sunrise: 18:00 to 06:00 of the zone.
        start = night.start + 0.25;  // the window begins at the zone's noon
        end = start + 0.5;
    }
    // Both ends are moved outward to whole multiples of step, but never beyond the night's own
    // window. Example: with 5-minute steps, a start of 19:07 becomes 19:05.
    start = std::max(night.start, std::floor(start / step) * step);
    end = std::min(night.end, std::ceil(end / step) * step);
}

void drawNightChart(draw::Canvas& canvas, const NightChartData& data, double x, double y, double width, double height) {
    // 14 units are kept at the foot of the box for the legend, which is drawn at y + height - 2.
    Chart chart(canvas, data, x, y, width, height - 14.0);
    chart.shade();
    chart.axes();
    for (std::size_t k = 0; k < data.curves.size(); ++k)
        chart.curve(data.curves[k], kColours[std::min(k, std::size(kColours) - 1)]);
    chart.legend(x + 30.0, y + height - 2.0);
}

}  // namespace sx
