#pragma once

#include <string>
#include <vector>

#include "astrometry/edition.h"

namespace sx {

class Console;
class ReportLines;
struct ReportDescription;

// The reports of the command line, by the names it knows them.
bool isBatchReport(const std::string& word);
// Their names, for a message: "positions, physical, ... or daily".
std::string reportNames();

// runBatch — one report from the command line, as text (the lines the interactive
// report writes into its output file) or as CSV, on standard output; messages on
// standard error. Nothing is asked and nothing waits for a key.
//   given:    report     a report's name in the list of reports
//             arguments  the options after the report's name (see batchUsage); --help
//                        among them prints the report's own help instead
//             edition    the edition of --year, or null to join the editions: each
//                        row is then computed in the edition of its own year
//             editions   the editions file (for joining; empty when it was not found)
//   returned: 0 success; 1 the request was understood but failed (a name not found, a
//             date outside the span, even after some rows, which are still written);
//             2 a usage error (an unknown option, a malformed value), with a message
//             naming the option
int runBatch(const std::string& report, const std::vector<std::string>& arguments, const astro::Edition* edition,
             const std::string& editions);

// How a report run in the program's own process ended: runBatch's status, and the
// message of a usage error (status 2).
struct ReportRun {
    int status = 0;
    std::string usageError;
};

// runReportInto — the report as runBatch runs it, its text lines into `text` and what it
// shows (notices, refusals) on `console`, for a caller that shows them itself (the
// desk). The settings file SX.DFT is read only when `readSettings` is true; otherwise
// everything the report needs comes from the arguments.
ReportRun runReportInto(const ReportDescription& report, const std::vector<std::string>& arguments,
                        const astro::Edition* edition, const std::string& editions, Console& console, ReportLines& text,
                        bool readSettings);

// sharedOptionProblem — what the command line would say of `value` for the option every
// report takes (`--lat`, `--lon`, `--zone`, `--zd`, `--start`, `--lines`), or nothing
// when it reads it.
std::string sharedOptionProblem(const std::string& name, const std::string& value);

// The batch interface's part of --help, from the reports' descriptions.
std::string batchUsage();

}  // namespace sx
