#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"
#include "events/night_sky.h"
#include "shell/time_zone.h"

namespace sx {

// One body's altitude through the night, for the chart: samples every `step` days from
// `start` (UT), degrees.
struct NightCurve {
    std::string name;
    std::vector<double> altitude;
    double transit = NAN, transitAltitude = NAN;  // UT and degrees, NAN when not in the night
};

struct NightChartData {
    const NightSky* night = nullptr;
    const TimeZone* zone = nullptr;
    double start = 0.0, end = 0.0, step = 0.0;  // the chart's span (UT) and its samples' spacing
    std::vector<NightCurve> curves;
    std::string title, place;
};

// The span the chart shows: an hour before sunset to an hour after sunrise (18:00 to 06:00
// of the zone when the Sun does not set), on whole multiples of `step`.
void nightChartSpan(const NightSky& night, double step, double& start, double& end);

// drawNightChart — altitude against the zone's time in the box (x, y, width, height): the
// twilights shaded (darker for each of civil, nautical and astronomical twilight and the
// night), the horizon and 30 degrees marked, each body's curve above the horizon with its
// name where no other text is and a mark at its transit, the hours and the degrees on the
// axes, and a legend below.
void drawNightChart(draw::Canvas& canvas, const NightChartData& data, double x, double y, double width, double height);

}  // namespace sx
