#pragma once

#include "reports/report.h"

namespace sx {

// The tonight command as the command line finds it.
const ReportDescription& tonightDescription();

}  // namespace sx
