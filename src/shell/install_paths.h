#pragma once

#include <string>

namespace sx {

// programDirectory — the folder of the running program's file; empty when unknown.
std::string programDirectory();

// isRegularFile — whether `path` names an existing regular file.
bool isRegularFile(const std::string& path);

// findShippedFile — a data file that comes with the program: `folder/name` beside the
// program (a build tree), then in the installed data folder
// (PROGRAM/../share/starcodexarium/folder/name). Empty when neither exists.
std::string findShippedFile(const std::string& folder, const std::string& name);

// shippedFileProblem — why findShippedFile found nothing: what stands at the first of its
// places that holds something which is not a regular file ("/x/editions/DE405.SXE is a
// folder"), or that the file is in neither place.
std::string shippedFileProblem(const std::string& folder, const std::string& name);

}  // namespace sx
