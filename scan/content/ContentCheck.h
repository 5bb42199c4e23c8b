#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "ContentDecoder.h"
#include "ContentModel.h"
#include "ContentResults.h"
#include "ContentVerdict.h"
#include "ReadableFile.h"

namespace quillane {

// The networks a content check runs, loaded once and shared by every thread's checker.
struct ContentModels {
  ContentNetworks networks = kDefaultContentNetworks;
  std::shared_ptr<const ContentModel> small;  // unless `networks` is Mid
  std::shared_ptr<const ContentModel> mid;    // unless `networks` is Small
  // With both: the small network's score from which the midsized one decides
  // (ContentScreenLevel of the threshold).
  float screenLevel = kContentScreenLevel;
};

// One thread's content check: tells from a file's first bytes whether it is a picture or a
// video, has it decoded by a worker process of its own and classifies what comes back. The
// thread that runs it needs the stack ContentClassifier asks for.
class ContentChecker {
 public:
  ContentChecker(const ContentModels& models, DecoderSettings decoder);
  // With `model` alone, as the small network.
  ContentChecker(std::shared_ptr<const ContentModel> model, DecoderSettings decoder);

  // What the open `file` is (None: neither a picture nor a video). A file whose bytes cannot
  // say (unreadable, empty) is taken for what its name at `path` promises, so that one named
  // like a picture is counted as one that could not be checked.
  ContentKind Identify(const ReadableFile& file, std::string_view path);
  // The verdict on `file`, or none when `keepWaiting`, asked about every 50 ms while the file
  // is decoded, said to stop first. With results kept (UseResults), a verdict reached before
  // on the same file is taken as it stands, and a content hit is marked dismissed where the
  // user said its bytes are not explicit.
  std::optional<ContentVerdict> Judge(const ReadableFile& file, ContentKind kind,
                                      const std::function<bool()>& keepWaiting);

  // Keeps verdicts in `results`, made for the models of this checker, and asks it about
  // content hits from `threshold` on; null keeps nothing.
  void UseResults(std::shared_ptr<ContentResults> results, float threshold);

 private:
  std::optional<ContentVerdict> JudgeAnew(const ReadableFile& file, ContentKind kind,
                                          const std::function<bool()>& keepWaiting);

  ContentNetworks networks_;
  float screenLevel_;
  ContentClassifier classifier_;  // the small network first where it runs
  ContentDecoder decoder_;
  std::vector<uint8_t> head_;
  std::shared_ptr<ContentResults> results_;
  float threshold_ = 1;
};

}  // namespace quillane
