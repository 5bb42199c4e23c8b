#pragma once

#include <optional>

#include "ContentVerdict.h"
#include "ReadableFile.h"

namespace quillane {

// What the content check keeps from one scan to the next: the verdicts it reached, for the
// models it ran, and the user's decisions that some content is not explicit. Any thread may
// call it.
class ContentResults {
 public:
  virtual ~ContentResults() = default;

  // The verdict reached before on the file of `stamp` as `kind`, when nothing has changed.
  virtual std::optional<ContentVerdict> Recall(const FileStamp& stamp, ContentKind kind) = 0;
  virtual void Remember(const FileStamp& stamp, const ContentVerdict& verdict) = 0;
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
