#pragma once

#include "HitWriter.h"
#include "OutputStream.h"

namespace quillane {

// JSON Lines for scripts: one object per hit, then one summary object.
//   {"type":"hit","path":"...","keyword":"..."}  plus "path_base64" (the raw bytes) when the
//                                                 name is not valid UTF-8
//   {"type":"summary","examined":N,"hits":M,"unreadable_folders":K,"interrupted":false}
// With the content check, hits carry "reason" ("keyword" or "content"), a keyword hit that
// is a picture or video its "content", content hits the verdict's fields (kind, status,
// top_class, score, classes; where the midsized network runs, the network they come from and
// the small network's under "screen" where it screened), every other file checked a "checked"
// record when asked for, and the summary a "content" object with the check's counts.
class JsonHitWriter : public HitWriter {
 public:
  // `content`: the content check runs; `everyFileChecked`: a record for each file it saw;
  // `namesNetwork`: the midsized network runs, so the records say which network decided (the
  // small network alone writes them as before it came).
  JsonHitWriter(OutputStream& out, bool content, bool everyFileChecked, bool namesNetwork)
      : out_(out),
        content_(content),
        everyFileChecked_(everyFileChecked),
        namesNetwork_(namesNetwork) {}

  void Hit(const ScanFinding& found, std::u16string_view keyword,
           const std::optional<ContentVerdict>& content) override;
  void ContentHit(const ScanFinding& found, const ContentVerdict& verdict) override;
  void ContentChecked(const ScanFinding& found, const ContentVerdict& verdict) override;
  void ContentDismissed(const ScanFinding& found, const ContentVerdict& verdict) override;
  void Summary(const ScanTotals& totals) override;

 private:
  OutputStream& out_;
  const bool content_;
  const bool everyFileChecked_;
  const bool namesNetwork_;
};

}  // namespace quillane
