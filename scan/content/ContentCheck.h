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

// The networks a content check runs, shared by every thread's checker. They may be loaded when
// the first picture needs them, so that a scan whose verdicts all come from the results store
// never pays for them. A cheap handle: copies share the models.
class ContentModels {
 public:
  using Models = std::vector<std::shared_ptr<const ContentModel>>;
  // Loads the models `networks` needs, in the order the checker runs them (the small one
  // first); none when they cannot be loaded.
  using Loader = std::function<std::optional<Models>()>;

  ContentModels(ContentNetworks networks, float screenLevel, Loader load);
  // Loaded already, in that order.
  ContentModels(ContentNetworks networks, float screenLevel, Models loaded);

  ContentNetworks Networks() const;
  // With both: the small network's score from which the midsized one decides
  // (ContentScreenLevel of the threshold).
  float ScreenLevel() const;
  // The models, loaded on the first call from any thread; empty when they could not be.
  const Models& Loaded() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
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

  // The same for `contents`, unpacked from the archive `archive` on disk, where it is the entry
  // `entry` (its path in each archive it is in): kept results know it by both.
  std::optional<ContentVerdict> JudgeContained(const ReadableFile& contents, ContentKind kind,
                                               const ReadableFile& archive, std::string_view entry,
                                               const std::function<bool()>& keepWaiting);

  // The verdict the kept results hold on `file` as `kind`, when they are kept and nothing has
  // changed: what Judge would take without judging.
  std::optional<ContentVerdict> Recall(const ReadableFile& file, ContentKind kind);

  // Keeps verdicts in `results`, made for the models of this checker, and asks it about
  // content hits from `threshold` on; null keeps nothing.
  void UseResults(std::shared_ptr<ContentResults> results, float threshold);

 private:
  void MarkDismissed(const ReadableFile& file, ContentVerdict& verdict);
  // Judge for `contents`, whose verdict is kept under `owner` (the file itself or its archive)
  // and `entry`.
  std::optional<ContentVerdict> JudgeKept(const ReadableFile& contents, ContentKind kind,
                                          const ReadableFile& owner, std::string_view entry,
                                          const std::function<bool()>& keepWaiting);
  std::optional<ContentVerdict> JudgeAnew(const ReadableFile& file, ContentKind kind,
                                          const std::function<bool()>& keepWaiting);

  // The classifier over the models, made for the first picture that needs it; null when the
  // models could not be loaded.
  ContentClassifier* Classifier();

  ContentModels models_;
  std::unique_ptr<ContentClassifier> classifier_;  // the small network first where it runs
  ContentDecoder decoder_;
  std::vector<uint8_t> head_;
  std::shared_ptr<ContentResults> results_;
  float threshold_ = 1;
};

}  // namespace quillane
