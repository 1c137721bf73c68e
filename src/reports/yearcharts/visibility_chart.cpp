// The planets' visibility diagram of a year, in the manner of the Astronomical Almanac's
// and the observers' handbooks': the date down the page, the night across it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw/label_placer.h"
#include "reports/yearcharts/year_charts.h"

namespace sx {

namespace {

using draw::Colour;
using draw::Command;
using draw::LabelBox;
using draw::LabelPlacer;

// shade() lays kShade down once for each twilight level, at opacity 0.10. Where the bands nest the
// layers add up, so the night proper, inside all four levels, comes out darkest.
constexpr Colour kInk{0.12, 0.12, 0.12}, kGrid{0.75, 0.75, 0.75}, kShade{0.10, 0.12, 0.30}, kEdge{0.45, 0.45, 0.55};
// kPlanetColours and kPlanetNames share one order of planets, and planets() indexes them by the
// same position p that it uses in each night's rise, set and transit arrays.
constexpr Colour kPlanetColours[5] = {{0.55, 0.35, 0.10}, {0.80, 0.55, 0.00}, {0.80, 0.10, 0.10}, {0.90, 0.45, 0.00}, {0.40, 0.45, 0.05}};
constexpr const char* kPlanetNames[5] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Holds the frame in points (x0_ to x1_ across, y0_ to y1_ down) and the hour range h0_ to h1_
// that the constructor fixes. Every drawing method maps through xOf and yOf. They also share
// placer_, so text drawn through text() reserves space that later curve names avoid.
class Diagram {
public:
    // The members are references, so data and its sky must outlive the Diagram.
    Diagram(draw::Canvas& canvas, const YearChartData& data, double width, double height)
        : canvas_(canvas), data_(data), nights_(data.sky->nights), x0_(62.0), y0_(84.0), x1_(width - 36.0), y1_(height - 84.0) {
        // The hours across: from an hour before the earliest sunset to an hour after the
        // latest sunrise, whole hours, within noon to noon.
        double early = 36.0, late = 12.0;
        // early starts at 36 and late at 12, so the first real sunset and sunrise replace them.
        for (const YearNight& n : nights_) {
            if (!std::isnan(n.sunset)) early = std::min(early, hoursOf(n, n.sunset));
            if (!std::isnan(n.sunrise)) late = std::max(late, hoursOf(n, n.sunrise));
        }
        // This case arises when no night has a sunset or no night has a sunrise, since the loop
        // then leaves early above late. The default spans 16 h to 32 h, which is 08 the next
        // morning.
        if (early > late) early = 16.0, late = 32.0;
        // For example, an earliest sunset at 16.3 h and a latest sunrise at 31.6 h give h0_ =
        // floor(15.3) = 15 and h1_ = ceil(32.6) = 33. The result is then held within 12 to 36.
        h0_ = std::max(12.0, std::floor(early - 1.0));
        h1_ = std::min(36.0, std::ceil(late + 1.0));
    }

    // Counts hours from the night's noon, taken as 12, so UT at noon + 0.5 day gives 24. Morning
    // times run on past 24, and the night is one unbroken axis.
    static double hoursOf(const YearNight& n, double ut) { return (ut - n.noon) * 24.0 + 12.0; }
    double xOf(double hours) const { return x0_ + (hours - h0_) / (h1_ - h0_) * (x1_ - x0_); }
    // Night index k maps to the top of its row, and y grows down the page. Callers add 0.5 to
    // reach the row's middle.
    double yOf(double night) const { return y0_ + night / static_cast<double>(nights_.size()) * (y1_ - y0_); }

    // The night shaded between each pair of evening and morning curves, and the curves.
    void shade() {
        // Level 0 uses sunset and sunrise. Levels 1 to 3 read dusk and dawn at index level - 1, in
        // the order of these names.
        const char* names[4] = {"sunset", "civil twilight", "nautical twilight", "astronomical twilight"};
        for (int level = 0; level < 4; ++level) {
            const auto evening = [&](const YearNight& n) { return level == 0 ? n.sunset : n.dusk[static_cast<std::size_t>(level - 1)]; };
            const auto morning = [&](const YearNight& n) { return level == 0 ? n.sunrise : n.dawn[static_cast<std::size_t>(level - 1)]; };
            std::vector<std::pair<double, double>> left, right;
            // Closes a run of nights. The outline goes down the evening points and back up the
            // morning points. A run of a single night draws nothing. Both lists are cleared so
            // that the next run starts fresh.
            const auto flush = [&] {
                if (left.size() >= 2) {
                    std::vector<std::pair<double, double>> area = left;
                    area.insert(area.end(), right.rbegin(), right.rend());
                    canvas_.polygon(area, kShade, 0.10);
                    canvas_.polyline(left, kEdge, 0.4, false, std::string("evening ") + names[level]);
                    canvas_.polyline(right, kEdge, 0.4, false, std::string("morning ") + names[level]);
                }
                left.clear();
                right.clear();
            };
            for (std::size_t k = 0; k < nights_.size(); ++k) {
                const YearNight& n = nights_[k];
                // If either edge is missing, the band ends here. Each unbroken run becomes its own
                // polygon rather than bridging the gap.
                if (std::isnan(evening(n)) || std::isnan(morning(n))) {
                    flush();
                    continue;
                }
                const double y = yOf(static_cast<double>(k) + 0.5);
                // Clamping keeps a twilight that falls beyond the hour range along the frame's
                // edge instead of off the page.
                left.emplace_back(xOf(std::clamp(hoursOf(n, evening(n)), h0_, h1_)), y);
                right.emplace_back(xOf(std::clamp(hoursOf(n, morning(n)), h0_, h1_)), y);
            }
            flush();
        }
    }

    void frame() {
        for (std::size_t k = 0; k < nights_.size(); ++k) {
            const auto& date = data_.nightDates[k];
            // Only the first night of each month gets a rule and a month name, drawn at the top of
            // its row.
            if (date[2] != 1) continue;
            const double y = yOf(static_cast<double>(k));
            canvas_.line(x0_, y, x1_, y, kGrid, 0.3, false);
            text(x0_ - 4.0, y + 8.0, kMonths[date[1] - 1], 7.5, Command::Align::Right);
        }
        // The 1e-9 lets the last hour, h1_, be drawn despite rounding in the sums. Labels wrap
        // modulo 24, so hour 25 prints 01.
        for (double h = h0_; h <= h1_ + 1e-9; h += 1.0) {
            const double x = xOf(h);
            canvas_.line(x, y0_, x, y1_, kGrid, 0.2, false);
            char label[8];
            std::snprintf(label, sizeof label, "%02d", static_cast<int>(std::lround(h)) % 24);
            text(x, y0_ - 4.0, label, 7.0, Command::Align::Centre);
            text(x, y1_ + 10.0, label, 7.0, Command::Align::Centre);
        }
        // Draws the top and bottom borders, then the two sides.
        for (const auto& [a, b] : {std::pair{x0_, x1_}})
            for (const double y : {y0_, y1_}) canvas_.line(a, y, b, y, kInk, 0.6, false);
        canvas_.line(x0_, y0_, x0_, y1_, kInk, 0.6, false);
        canvas_.line(x1_, y0_, x1_, y1_, kInk, 0.6, false);
    }

    // Each planet's sets (solid), rises (dashed) and transits (thin), broken where they
    // leave the diagram or jump.
    void planets() {
        for (std::size_t p = 0; p < kVisibilityPlanets.size(); ++p)
            for (int event = 0; event < 3; ++event) {
                // event 0 is sets, 1 is rises and 2 is transits. The dash flag passed to polyline
                // is true only for rises.
                const char* kind = event == 0 ? "set" : event == 1 ? "rise" : "transit";
                // pieces starts with one empty run. A break opens a new run only when the current
                // run is not empty, so breaks never pile up empty runs.
                std::vector<std::vector<std::pair<double, double>>> pieces(1);
                double previous = NAN;
                for (std::size_t k = 0; k < nights_.size(); ++k) {
                    const YearNight& n = nights_[k];
                    const double ut = event == 0 ? n.set[p] : event == 1 ? n.rise[p] : n.transit[p];
                    const double h = std::isnan(ut) ? NAN : hoursOf(n, ut);
                    // A point counts only when it lies within the hour range and from an hour
                    // before sunset to an hour after sunrise. A night without a sunset excludes
                    // every point. A night without a sunrise has no morning limit.
                    const bool inside = !std::isnan(h) && h >= h0_ && h <= h1_ && !std::isnan(n.sunset) && h > hoursOf(n, n.sunset) - 1.0 &&
                                        (std::isnan(n.sunrise) || h < hoursOf(n, n.sunrise) + 1.0);
                    // A jump of half an hour or more is the clock changing (summer time): the line breaks.
                    if (!inside || (!std::isnan(previous) && std::fabs(h - previous) > 0.5)) {
                        if (!pieces.back().empty()) pieces.emplace_back();
                        previous = NAN;
                        if (!inside) continue;
                    }
                    pieces.back().emplace_back(xOf(h), yOf(static_cast<double>(k) + 0.5));
                    previous = h;
                }
                // The name goes on the run with the most points. The strict > keeps the earliest
                // run on a tie.
                std::size_t longest = 0;
                for (std::size_t k = 0; k < pieces.size(); ++k) {
                    if (pieces[k].size() >= 2)
                        canvas_.polyline(pieces[k], kPlanetColours[p], event == 2 ? 0.5 : 1.2, event == 1,
                                         std::string(kPlanetNames[p]) + " " + kind);
                    if (pieces[k].size() > pieces[longest].size()) longest = k;
                }
                // Only sets and rises are named, and only on a run of at least 8 nights.
                if (event < 2 && pieces[longest].size() >= 8) label(pieces[longest], kPlanetNames[p], kPlanetColours[p]);
            }
    }

    // The full and new Moons in the left margin.
    void moonPhases() {
        for (const Phenomenon& p : data_.sky->phenomena) {
            if (p.kind != PhenomenonKind::NewMoon && p.kind != PhenomenonKind::FullMoon) continue;
            // A phase is drawn on the night whose noon-to-noon span holds its UT. A new Moon is a
            // filled circle and a full Moon an open one.
            for (std::size_t k = 0; k < nights_.size(); ++k)
                if (p.ut >= nights_[k].noon && p.ut < nights_[k].noon + 1.0)
                    canvas_.circle(x0_ - 32.0, yOf(static_cast<double>(k) + 0.5), 2.6, kInk, p.kind == PhenomenonKind::NewMoon, 0.7);
        }
    }

    void legend(double y) {
        double x = x0_;
        for (std::size_t p = 0; p < 5; ++p) {
            canvas_.line(x, y - 2.5, x + 14.0, y - 2.5, kPlanetColours[p], 1.2, false);
            text(x + 17.0, y, kPlanetNames[p], 7.5, Command::Align::Left);
            // Each entry advances by a fixed 17 + 38.4 = 55.4 points, room for eight characters at
            // 7.5 points. The five names are therefore evenly spaced whatever their lengths.
            x += 17.0 + 0.64 * 7.5 * 8.0;
        }
        text(x0_, y + 12.0,
             "Solid: sets; dashed: rises; thin: transits (the zone's clock). Shaded: twilight, darker for civil, nautical and "
             "astronomical; darkest: night.",
             7.0, Command::Align::Left);
        canvas_.circle(x0_ + 3.0, y + 21.5, 2.6, kInk, false, 0.7);
        canvas_.circle(x0_ + 45.0, y + 21.5, 2.6, kInk, true, 0.7);
        text(x0_ + 8.0, y + 24.0, "full", 7.0, Command::Align::Left);
        text(x0_ + 50.0, y + 24.0, "new Moon (left margin)", 7.0, Command::Align::Left);
    }

    void title(const std::string& heading, const std::string& subheading) {
        canvas_.text(x0_, 40.0, heading, kInk, 13.0, Command::Face::SerifBold, Command::Align::Left);
        canvas_.text(x0_, 54.0, subheading, kInk, 8.5, Command::Face::SerifItalic, Command::Align::Left);
    }

    double bottom() const { return y1_; }

private:
    // Besides drawing, reserves an estimated box in placer_: 0.64 of the size per byte wide, from
    // one size above the baseline to a quarter of it below, shifted by the alignment. For example,
    // "Jan" at 7.5 points, right-aligned at x, reserves x - 14.4 to x.
    void text(double x, double y, const std::string& s, double size, Command::Align align) {
        canvas_.text(x, y, s, kInk, size, Command::Face::Sans, align);
        const double w = 0.64 * size * static_cast<double>(s.size());
        const double left = align == Command::Align::Left ? x : align == Command::Align::Right ? x - w : x - w / 2.0;
        placer_.take(LabelBox{left, y - size, left + w, y + 0.25 * size});
    }

    // A curve's name beside it, at the first point from its middle where it stands clear.
    void label(const std::vector<std::pair<double, double>>& piece, const std::string& name, Colour colour) {
        // Tries points outward from the middle, alternating sides. For 9 points k runs 4, 3, 5, 2,
        // 6, 1, 7, 0, 8. A box past the frame or overlapping a reserved one is passed over. If no
        // point fits, the curve goes unnamed.
        const std::size_t middle = piece.size() / 2;
        for (std::size_t step = 0; step < piece.size(); ++step) {
            const std::size_t k = step % 2 == 0 ? middle + step / 2 : middle - (step + 1) / 2;
            if (k >= piece.size()) continue;
            const LabelBox box = LabelPlacer::boxOf(piece[k].first + 3.0, piece[k].second + 3.0, name, 7.0);
            if (box.x1 > x1_ || box.x0 < x0_ || !placer_.free(box)) continue;
            canvas_.text(piece[k].first + 3.0, piece[k].second + 3.0, name, colour, 7.0, Command::Face::SansBold, Command::Align::Left);
            placer_.take(box);
            return;
        }
    }

    draw::Canvas& canvas_;
    const YearChartData& data_;
    const std::vector<YearNight>& nights_;
    double x0_, y0_, x1_, y1_;
    // These defaults are always replaced by the constructor.
    double h0_ = 16.0, h1_ = 32.0;
    LabelPlacer placer_;
};

}  // namespace

// The order counts. Shading comes first so the grid and curves lie over it. frame() reserves its
// labels before planets() looks for room for names. The legend sits 28 points below the frame.
void drawVisibilityChart(draw::Canvas& canvas, const YearChartData& data, double width, double height) {
    Diagram d(canvas, data, width, height);
    d.title("THE PLANETS IN " + std::to_string(data.year),
            "When each is in the evening or the morning sky at " + data.place + "; times of " + data.zone);
    d.shade();
    d.frame();
    d.moonPhases();
    d.planets();
    d.legend(d.bottom() + 28.0);
}

}  // namespace sx
