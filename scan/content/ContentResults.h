#pragma once

#include <optional>
#include <string_view>

#include "ContentVerdict.h"
#include "ReadableFile.h"

namespace quillane {

// What the content check keeps from one scan to the next: the verdicts it reached, for the
// models it ran, and the user's decisions that some content is not explicit. Any thread may
// call it.
class ContentResults {
 public:
  virtual ~ContentResults() = default;

  // The verdict reached before on the file of `stamp` as `kind`, when nothing has changed; with
  // an `entry`, on that entry of the archive of `stamp` (empty: the file itself).
  virtual std::optional<ContentVerdict> Recall(const FileStamp& stamp, std::string_view entry,
                                               ContentKind kind) = 0;
  virtual void Remember(const FileStamp& stamp, std::string_view entry,
                        const ContentVerdict& verdict) = 0;
  // Whether the user said that the bytes of `file` are not explicit.
  virtual bool Dismissed(const ReadableFile& file) = 0;
};

// Whether a verdict stays true for as long as the file does: not one a time budget or a
// crashing decoder made, nor one on a file that could not be read.
inline bool LastsWithTheFile(const ContentVerdict& verdict) {
  return verdict.status != ContentStatus::TimedOut &&
         verdict.status != ContentStatus::DecoderFailed &&
         verdict.status != ContentStatus::Unreadable;
}

}  // namespace quillane
