#pragma once

#include <string>

#include "HitWriter.h"

namespace quillane {

// The summary written on stderr at the end of a scan: the window's status text, then the
// folders that could not be listed and the content check's counts when there are any, each
// line in Chinese and then in English.
std::string SummaryText(const ScanTotals& totals);

}  // namespace quillane
