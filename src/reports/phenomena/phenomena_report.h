#pragma once

#include "reports/report.h"

namespace sx {

// The phenomena report as the command line finds it.
const ReportDescription& phenomenaDescription();

}  // namespace sx
