#pragma once

#include <optional>
#include <string>
#include <vector>

#include "draw/drawing.h"
#include "reports/phenomena/phenomena_words.h"
#include "shell/line.h"
#include "shell/time_zone.h"

namespace sx {

// A page for each eclipse: its global figures, the path table of a central solar eclipse
// and, with a place, what is seen there. The same page is printed as text and typeset.

struct EclipseTable {
    std::string title;
    std::vector<std::string> headings;  // one per column
    std::vector<int> widths;            // characters, for the text
    std::vector<std::vector<std::string>> rows;
};

struct EclipsePage {
    std::string title;               // "TOTAL ECLIPSE OF THE SUN   2024 APRIL 8"
    std::vector<std::string> lines;  // the global figures
    std::vector<EclipseTable> tables;
    std::vector<std::string> notes;
};

// How the pages name the time scales' difference.
struct DeltaTWords {
    bool given = false;      // --delta-t: the user's
    bool predicted = false;  // the editions': a prediction for the year
};

// "TOTAL ECLIPSE OF THE SUN   2024 APRIL 8": `body` "SUN" or "MOON".
std::string eclipseTitle(const Phenomenon& e, const char* body);

// The pages of the eclipses in `result` (solar and lunar), in time order. `degree` is the
// degree sign of the destination.
std::vector<EclipsePage> eclipsePages(const PhenomenaResult& result, const PhenomenaRequest& request,
                                      const std::optional<TimeZone>& zone, const DeltaTWords& deltaT,
                                      const std::string& degree);

// The pages as text lines: each begins with a rule.
void printEclipsePages(const std::vector<EclipsePage>& pages, ReportLines& out);

// The pages typeset, one page each.
std::vector<std::vector<draw::Command>> typesetEclipsePages(const std::vector<EclipsePage>& pages, double width,
                                                            double height);

}  // namespace sx
