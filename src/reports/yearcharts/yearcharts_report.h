#pragma once

#include "reports/report.h"

namespace sx {

// The yearcharts command as the command line finds it.
const ReportDescription& yearChartsDescription();

}  // namespace sx
