/*
 * Finds out what kind of content a file holds and judges it with classifier models, reusing stored
 * verdicts where it can. Identify picks the kind from the first bytes, or from the name when they
 * settle nothing, and the judging calls take that kind. They meet in JudgeKept, which asks the
 * result store first and otherwise has JudgeAnew decode the file and score its frames. Models load
 * on first use into state held by a shared pointer, while a checker keeps its own classifier and
 * head buffer. Stored verdicts and dismissals take part only once UseResults has supplied a store.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <string>

#include "PictureHeaderSides.h"

namespace quillane {
namespace {

// Enough of a picture's start to find the sides its header declares behind the usual
// metadata (a JPEG's Exif, colour profile and XMP segments); most lie in the first part.
constexpr size_t kPictureHeadBytes = size_t{256} << 10;
constexpr size_t kPictureHeadFirst = size_t{64} << 10;

// What a name promises, for files whose bytes cannot say: unreadable or empty ones.
ContentKind KindFromName(std::string_view name) {
  static constexpr std::array<std::string_view, 10> kPictures = {
      "jpg", "jpeg", "png", "gif", "webp", "bmp", "heic", "heif", "hif", "avif"};
  static constexpr std::array<std::string_view, 18> kVideos = {
      "avi", "mp4", "m4v",  "mov", "3gp",  "asf", "wmv",  "mpg", "mpeg",
      "vob", "ts",  "m2ts", "rm",  "rmvb", "mkv", "webm", "flv", "f4v"};
  // Searching for separators too keeps a folder's dot from counting: "a.mp4/readme" stops at the
  // slash and gives None, while "x.tar.MP4" gives "mp4".
  const size_t dot = name.find_last_of("./\\");
  if (dot == std::string_view::npos || name[dot] != '.') return ContentKind::None;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto among = [&](const auto& list) {
    return std::find(list.begin(), list.end(), extension) != list.end();
  };
  if (among(kPictures)) return ContentKind::Picture;
  if (among(kVideos)) return ContentKind::Video;
  return ContentKind::None;
}

// A picture's first bytes, as far as the sides its header declares or kPictureHeadBytes.
bool ReadPictureHead(const ReadableFile& file, std::vector<uint8_t>& bytes) {
  if (!ReadFileStart(file, bytes, kPictureHeadFirst)) return false;
  // A read shorter than 64 KiB means the file has ended, so a second one could add nothing. Longer
  // files are read again, up to 256 KiB, only when the first part doesn't yet show the sides.
  if (bytes.size() < kPictureHeadFirst || SidesFromPictureHeader(bytes)) return true;
  return ReadFileStart(file, bytes, kPictureHeadBytes);
}

}  // namespace

struct ContentModels::Shared {
  ContentNetworks networks;
  float screenLevel;
  Loader load;
  std::once_flag once;
  Models models;
};

ContentModels::ContentModels(ContentNetworks networks, float screenLevel, Loader load)
    : shared_(std::make_shared<Shared>()) {
  shared_->networks = networks;
  shared_->screenLevel = screenLevel;
  shared_->load = std::move(load);
}

// Wraps the ready models in a loader, so they pass the same completeness check in Loaded as models
// that are loaded late.
ContentModels::ContentModels(ContentNetworks networks, float screenLevel, Models loaded)
    : ContentModels(networks, screenLevel, [loaded]() -> std::optional<Models> { return loaded; }) {
}

ContentNetworks ContentModels::Networks() const { return shared_->networks; }

float ContentModels::ScreenLevel() const { return shared_->screenLevel; }

const ContentModels::Models& ContentModels::Loaded() const {
  // Concurrent callers wait here for a single load. A loader that returns nothing or an incomplete
  // set is not tried again: the models then stay empty for good.
  std::call_once(shared_->once, [this] {
    std::optional<Models> models = shared_->load();
    // One null model rejects the whole set, so callers need only test for empty.
    const bool complete = models && !models->empty() &&
                          std::all_of(models->begin(), models->end(),
                                      [](const auto& model) { return model != nullptr; });
    if (complete) shared_->models = std::move(*models);
    // The loader is not needed after this, so whatever it captured is released.
    shared_->load = nullptr;
  });
  return shared_->models;
}

ContentChecker::ContentChecker(const ContentModels& models, DecoderSettings decoder)
    : models_(models), decoder_(std::move(decoder)) {}

ContentChecker::ContentChecker(std::shared_ptr<const ContentModel> model, DecoderSettings decoder)
    : ContentChecker(ContentModels(ContentNetworks::Small, kContentScreenLevel, {std::move(model)}),
                     std::move(decoder)) {}

ContentClassifier* ContentChecker::Classifier() {
  if (!classifier_ && !models_.Loaded().empty())
    classifier_ = std::make_unique<ContentClassifier>(models_.Loaded());
  return classifier_.get();
}

ContentKind ContentChecker::Identify(const ReadableFile& file, std::string_view path) {
  // Something that opened but is no regular file is None whatever its name; a file that failed to
  // open still gets the kind its name promises.
  if (file.OpenError() == 0 && !file.IsRegularFile()) return ContentKind::None;
  const bool read = file.OpenError() == 0 && ReadFileStart(file, head_, kContentSniffBytes);
  const ContentKind kind = read ? SniffContent(head_) : ContentKind::None;
  return kind != ContentKind::None ? kind : KindFromName(path);
}

void ContentChecker::UseResults(std::shared_ptr<ContentResults> results, float threshold) {
  results_ = std::move(results);
  threshold_ = threshold;
}

namespace {

// A file whose identity the system did not give cannot be told from another.
bool HasIdentity(const ReadableFile& file) {
  return file.OpenError() == 0 && file.IsRegularFile() && file.Stamp().inode != 0;
}

}  // namespace

std::optional<ContentVerdict> ContentChecker::Recall(const ReadableFile& file, ContentKind kind) {
  if (!results_ || !HasIdentity(file)) return std::nullopt;
  // The empty entry stands for the file itself, the same key under which Judge has its verdict
  // stored.
  std::optional<ContentVerdict> verdict = results_->Recall(file.Stamp(), {}, kind);
  if (verdict) MarkDismissed(file, *verdict);
  return verdict;
}

std::optional<ContentVerdict> ContentChecker::Judge(const ReadableFile& file, ContentKind kind,
                                                    const std::function<bool()>& keepWaiting) {
  return JudgeKept(file, kind, file, {}, keepWaiting);
}

std::optional<ContentVerdict> ContentChecker::JudgeContained(
    const ReadableFile& contents, ContentKind kind, const ReadableFile& archive,
    std::string_view entry, const std::function<bool()>& keepWaiting) {
  return JudgeKept(contents, kind, archive, entry, keepWaiting);
}

std::optional<ContentVerdict> ContentChecker::JudgeKept(const ReadableFile& contents,
                                                        ContentKind kind, const ReadableFile& owner,
                                                        std::string_view entry,
                                                        const std::function<bool()>& keepWaiting) {
  // The key is the owner's stamp plus the entry, so contents taken from an archive are remembered
  // under the archive that holds them.
  const bool kept = results_ && HasIdentity(owner);
  if (kept) {
    if (std::optional<ContentVerdict> known = results_->Recall(owner.Stamp(), entry, kind)) {
      MarkDismissed(contents, *known);
      return known;
    }
  }
  std::optional<ContentVerdict> verdict = JudgeAnew(contents, kind, keepWaiting);
  if (!verdict || !results_) return verdict;
  // Stored before MarkDismissed runs, so the remembered verdict doesn't carry this call's
  // dismissal; the user's decision is looked up afresh on every recall.
  if (kept && LastsWithTheFile(*verdict)) results_->Remember(owner.Stamp(), entry, *verdict);
  MarkDismissed(contents, *verdict);
  return verdict;
}

// The file's bytes are hashed only here, for the few that would be listed.
void ContentChecker::MarkDismissed(const ReadableFile& file, ContentVerdict& verdict) {
  // Needs results_ to be set, which both callers check before they get here.
  if (IsContentHit(verdict, threshold_)) verdict.dismissed = results_->Dismissed(file);
}

std::optional<ContentVerdict> ContentChecker::JudgeAnew(const ReadableFile& file, ContentKind kind,
                                                        const std::function<bool()>& keepWaiting) {
  ContentVerdict verdict;
  verdict.kind = kind;
  // The buffer is reused between files; without this a video would be decoded with the head bytes
  // of an earlier file.
  head_.clear();
  if (file.OpenError() == 0 && !file.IsRegularFile()) {
    verdict.status = ContentStatus::Undecodable;
    return verdict;
  }
  if (file.OpenError() != 0 || (kind == ContentKind::Picture && !ReadPictureHead(file, head_))) {
    verdict.status = ContentStatus::Unreadable;
    return verdict;
  }
  // Only a failure to allocate could keep out models that loaded when the scan began, or
  // whose verdicts the store holds.
  ContentClassifier* classifier = Classifier();
  if (!classifier) {
    verdict.status = ContentStatus::DecoderFailed;
    return verdict;
  }
  // A video or an animation is judged by the frame with the highest score of those that
  // decide.
  const ContentNetworks networks = models_.Networks();
  // With Both, the second callback runs model 1; otherwise the two callbacks run the same model 0.
  const size_t mid = networks == ContentNetworks::Both ? 1 : 0;
  std::optional<ContentDecision> highest;
  FramePosition where;
  const std::optional<ContentStatus> status = decoder_.Decode(
      file, kind, head_,
      [&](const float* input, const FramePosition& position) {
        const ContentDecision decision = DecideContent(
            networks, models_.ScreenLevel(), [&] { return classifier->Classify(input, 0); },
            [&] { return classifier->Classify(input, mid); });
        // The strict comparison keeps the earliest frame on a tie: scores of 0.4, 0.7 and 0.7
        // leave the second frame and its position.
        if (!highest || ExplicitScore(decision.scores) > ExplicitScore(highest->scores)) {
          highest = decision;
          where = position;
        }
      },
      keepWaiting);
  // No status means the decoding ended without an outcome, so the caller gets no verdict and
  // JudgeKept stores nothing.
  if (!status) return std::nullopt;
  verdict.status = *status;
  if (verdict.status != ContentStatus::Checked) return verdict;
  // Relies on Checked being reported only after at least one frame has reached the callback, since
  // highest is empty until then.
  verdict.scores = highest->scores;
  verdict.network = highest->network;
  verdict.screen = highest->screen;
  if (where.seconds || where.index) verdict.frame = where;
  return verdict;
}

}  // namespace quillane
