#include "ContentCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "ContentInput.h"
#include "ReadableFile.h"
#include "VideoFrames.h"

namespace quillane {
namespace {

// Larger picture files are not read: no picture the check can use needs that much.
constexpr size_t kLargestPictureFile = size_t{256} << 20;
constexpr size_t kReadChunk = size_t{1} << 20;

// What a name promises, for files whose bytes cannot say: unreadable or empty ones.
ContentKind KindFromName(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kPictures = {"jpg", "jpeg", "png",
                                                                "gif", "webp", "bmp"};
  static constexpr std::array<std::string_view, 18> kVideos = {
      "avi", "mp4", "m4v",  "mov", "3gp",  "asf", "wmv",  "mpg", "mpeg",
      "vob", "ts",  "m2ts", "rm",  "rmvb", "mkv", "webm", "flv", "f4v"};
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

// Reads up to `limit` bytes after those already in `bytes`; false on a read error.
bool ReadRest(ReadableFile& file, std::vector<uint8_t>& bytes, size_t limit) {
  while (bytes.size() < limit) {
    const size_t had = bytes.size();
    bytes.resize(std::min(limit, had + kReadChunk));
    const long long count =
        file.Read(reinterpret_cast<char*>(bytes.data() + had), bytes.size() - had);
    if (count < 0) return false;
    bytes.resize(had + static_cast<size_t>(count));
    if (count == 0) break;
  }
  return true;
}

ContentVerdict Verdict(ContentKind kind, ContentStatus status) {
  ContentVerdict verdict;
  verdict.kind = kind;
  verdict.status = status;
  return verdict;
}

ContentStatus StatusOf(DecodeOutcome outcome) {
  switch (outcome) {
    case DecodeOutcome::Decoded:
      return ContentStatus::Checked;
    case DecodeOutcome::TooSmall:
      return ContentStatus::TooSmall;
    case DecodeOutcome::TooBig:
      return ContentStatus::TooBig;
    case DecodeOutcome::Undecodable:
      break;
  }
  return ContentStatus::Undecodable;
}

}  // namespace

ContentChecker::ContentChecker(std::shared_ptr<const ContentModel> model)
    : classifier_(std::move(model)) {}

std::optional<ContentVerdict> ContentChecker::Check(const std::string& nativePath,
                                                    const std::function<bool()>& stopRequested) {
  const ContentKind kind = Identify(nativePath);
  if (kind == ContentKind::None) return std::nullopt;
  return Judge(nativePath, kind, stopRequested);
}

ContentKind ContentChecker::Identify(const std::string& nativePath) {
  ReadableFile file(nativePath);
  if (file.OpenError() == 0 && !file.IsRegularFile()) return ContentKind::None;
  bytes_.clear();
  const bool read = file.OpenError() == 0 && ReadRest(file, bytes_, kContentSniffBytes);
  const ContentKind kind = read ? SniffContent(bytes_) : ContentKind::None;
  return kind != ContentKind::None ? kind : KindFromName(nativePath);
}

ContentVerdict ContentChecker::Judge(const std::string& nativePath, ContentKind kind,
                                     const std::function<bool()>& stopRequested) {
  if (kind == ContentKind::Video) return JudgeVideo(nativePath, stopRequested);
  return JudgePicture(nativePath);
}

ContentVerdict ContentChecker::JudgePicture(const std::string& nativePath) {
  ReadableFile file(nativePath);
  bytes_.clear();
  // One byte more than is ever decoded tells a file that is too big.
  if (file.OpenError() != 0 || !file.IsRegularFile() ||
      !ReadRest(file, bytes_, kLargestPictureFile + 1))
    return Verdict(ContentKind::Picture, ContentStatus::Undecodable);
  if (bytes_.size() > kLargestPictureFile)
    return Verdict(ContentKind::Picture, ContentStatus::TooBig);
  const DecodeOutcome outcome = DecodePicture(bytes_, kContentInputSide, picture_);
  ContentVerdict verdict = Verdict(ContentKind::Picture, StatusOf(outcome));
  if (outcome == DecodeOutcome::Decoded) verdict.scores = Classify(picture_);
  return verdict;
}

ContentVerdict ContentChecker::JudgeVideo(const std::string& nativePath,
                                          const std::function<bool()>& stopRequested) {
  std::optional<ContentScores> highest;
  const DecodeOutcome outcome =
      ReadVideoFrames(nativePath, kVideoFramesChecked, [&](const RgbPicture& frame) {
        const ContentScores scores = Classify(frame);
        if (!highest || ExplicitScore(scores) > ExplicitScore(*highest)) highest = scores;
        return !stopRequested();
      });
  // A video with frames is judged by those it gave, even when a later seek failed.
  if (highest) {
    ContentVerdict verdict = Verdict(ContentKind::Video, ContentStatus::Checked);
    verdict.scores = *highest;
    return verdict;
  }
  return Verdict(ContentKind::Video, outcome == DecodeOutcome::Decoded ? ContentStatus::Undecodable
                                                                       : StatusOf(outcome));
}

ContentScores ContentChecker::Classify(const RgbPicture& picture) {
  PrepareContentInput(picture, input_);
  return classifier_.Classify(input_.data());
}

}  // namespace quillane
