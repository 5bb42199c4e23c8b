#pragma once

#include <string>

#include "HitWriter.h"
#include "OutputStream.h"

namespace quillane {

// The window's memo lines: "发现可疑文件:" and the path as found; content hits
// "发现可疑内容:", the path and the class with its score.
class PlainHitWriter : public HitWriter {
 public:
  // `escape`: control characters in names shown escaped, for a terminal.
  PlainHitWriter(OutputStream& out, bool escape) : out_(out), escape_(escape) {}

  void Hit(const ScanFinding& found, std::u16string_view keyword,
           const std::optional<ContentVerdict>& content) override;
  void ContentHit(const ScanFinding& found, const ContentVerdict& verdict) override;
  void Summary(const ScanTotals&) override {}  // the status text goes to stderr

 private:
  void WritePath(const ScanPath& file);

  OutputStream& out_;
  bool escape_;
  std::string escaped_;
};

}  // namespace quillane
