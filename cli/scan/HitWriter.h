#pragma once

#include <cstdint>
#include <string_view>

#include "ScanHost.h"

namespace quillane {

struct ScanTotals {
  uint64_t examined = 0;
  uint64_t hits = 0;
  uint64_t unreadableFolders = 0;  // folders passed over because they could not be listed
  bool interrupted = false;
};

// Where the hits of a scan go, in one output format.
class HitWriter {
 public:
  virtual ~HitWriter() = default;
  // `keyword` is the first keyword of the list that the path matched.
  virtual void Hit(const ScanPath& file, std::u16string_view keyword) = 0;
  virtual void Summary(const ScanTotals& totals) = 0;
};

}  // namespace quillane
