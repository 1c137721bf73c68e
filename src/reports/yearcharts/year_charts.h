#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "events/year_sky.h"

namespace sx {

// What the charts of a year are drawn from: the year's nights and the Moon day by day at a
// place, with the words of their headings.
struct YearChartData {
    const YearSky* sky = nullptr;
    int year = 0;
    double latitude = 0.0;
    std::string place, zone;  // "41.88 N 87.63 W", "America/Chicago"
    // The local date (year, month, day) of each night's evening and of each Moon drawn.
    std::vector<std::array<int, 3>> nightDates, moonDates;
    // The zone's offset at an instant, days (zone time less UT).
    std::function<double(double ut)> offsetDays;
};

// The planets' visibility diagram on a page of `width` by `height` points: the date down
// the page, the zone's time across it from before the earliest sunset to after the latest
// sunrise, the twilights and the night shaded, and each planet's setting, rising and
// transit times through the year, with the full and new Moons in the margin.
void drawVisibilityChart(draw::Canvas& canvas, const YearChartData& data, double width, double height);

// The Moon calendar: a row for each month and the Moon of each day drawn as it looks (its
// lit part towards the Sun, for the hemisphere of the place: the north up, or the south),
// with the phases, perigees, apogees and eclipses marked.
void drawMoonCalendar(draw::Canvas& canvas, const YearChartData& data, double width, double height);

}  // namespace sx
