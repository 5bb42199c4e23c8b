#pragma once

#include "HitWriter.h"
#include "OutputStream.h"

namespace quillane {

// JSON Lines for scripts: one object per hit, then one summary object.
//   {"type":"hit","path":"...","keyword":"..."}  plus "path_base64" (the raw bytes) when the
//                                                 name is not valid UTF-8
//   {"type":"summary","examined":N,"hits":M,"unreadable_folders":K,"interrupted":false}
class JsonHitWriter : public HitWriter {
 public:
  explicit JsonHitWriter(OutputStream& out) : out_(out) {}

  void Hit(const ScanPath& file, std::u16string_view keyword) override;
  void Summary(const ScanTotals& totals) override;

 private:
  OutputStream& out_;
};

}  // namespace quillane
