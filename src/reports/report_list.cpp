// The list of reports: the main menu and the command line find every report here.
#include "reports/almanac/almanac_pages.h"
#include "reports/almanac_tables/yearly_tables.h"
#include "reports/compass/compass_report.h"
#include "reports/daily/daily_configuration.h"
#include "reports/navigation/navigation_report.h"
#include "reports/phenomena/phenomena_report.h"
#include "reports/physical/physical_report.h"
#include "reports/positions/positions_report.h"
#include "reports/report.h"
#include "reports/riseset/rise_set_report.h"
#include "reports/sidereal/sidereal_time_report.h"
#include "reports/plan/plan_report.h"
#include "reports/sight/sight_report.h"
#include "reports/tonight/tonight_report.h"
#include "reports/yearcharts/yearcharts_report.h"

namespace sx {

// Returns the descriptions in main-menu order. findReport and reportOfMenuKey both walk this list,
// so a report left out here can be reached neither by name nor by key.
std::span<const ReportDescription* const> reportList() {
    // This function-local static is built once, on the first call, from the reports' description
    // functions. The returned span refers to it for the rest of the program.
    static const ReportDescription* const list[] = {
        &positionsDescription(),  &physicalDescription(),   &siderealDescription(),
        &riseSetDescription(),    &navigationDescription(), &dailyDescription(),
        &almanacDescription(),    &almanacTablesDescription(), &sightDescription(),
        &planDescription(),       &compassDescription(),     &phenomenaDescription(),
        &tonightDescription(),    &yearChartsDescription(),
    };
    return list;
}

}  // namespace sx
