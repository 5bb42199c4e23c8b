#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempTree.h"

namespace quillane::test {

// The ordinary files that hostile ones are scanned beside, and what quillane-scan --content
// says of them when they are alone.

// Ordinary pictures, with and without the keyword "secret" in their names (a hit when the
// name's ending is one the keyword test looks at), and a text file that is a hit; the keyword
// list beside scan/.
void AddOrdinaryFiles(const TempTree& tree);

// quillane-scan's arguments for a scan of scan/ with `jobs` threads that lists every checked
// file in JSON, `more` before the folder.
std::vector<std::string> ContentScanArguments(const char* jobs,
                                              const std::vector<std::string>& more = {});

// The hit and checked records of a scan of the ordinary files alone, by type and path; made
// once.
const std::map<std::string, std::map<std::string, nlohmann::json>>& OrdinaryRecordsAlone();

// Makes the decoder workers a scan leaves behind this process's children when the scan ends,
// where the test can see them.
void AdoptOrphanedWorkers();

}  // namespace quillane::test
