#pragma once

#include <string>
#include <vector>

#include "navigation/sight_reduction.h"

namespace sx {

// One line of position as the plotting sheet draws it.
struct PlottedLine {
    std::string name;
    double drLatitude = 0.0, drLongitude = 0.0;  // the DR it was reduced at, degrees
    double zn = 0.0;                             // degrees
    double intercept = 0.0;                      // nautical miles, toward when positive
};

// plottingSheetSvg — the plotting sheet as a navigator draws it by hand, as SVG: a grid
// of latitude and longitude with a scale of nautical miles, the DR, each line of
// position with its azimuth line and intercept, and the fix with its error ellipse.
std::string plottingSheetSvg(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
                             double drLongitude);
// The width (pixels) the sheet takes for a text in its 12-pixel sans-serif, a little
// over the drawn width.
double plottedTextWidth(const std::string& utf8);

// The same sheet as a one-page PDF (empty when it cannot be made).
std::string plottingSheetPdf(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
                             double drLongitude);

}  // namespace sx
