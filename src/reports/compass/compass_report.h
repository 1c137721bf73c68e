#pragma once

#include "reports/report.h"

namespace sx {

// The compass check as the command line finds it.
const ReportDescription& compassDescription();

}  // namespace sx
