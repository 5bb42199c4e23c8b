#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ContentModel.h"
#include "ContentVerdict.h"
#include "PictureDecoding.h"

namespace quillane {

// Frames a video is judged by, spread over its length.
inline constexpr int kVideoFramesChecked = 5;

// One thread's content check: reads a file, tells from its first bytes whether it is a
// picture or a video, decodes and classifies it. Buffers are kept from file to file. The
// thread that runs it needs the stack ContentClassifier asks for.
class ContentChecker {
 public:
  explicit ContentChecker(std::shared_ptr<const ContentModel> model);

  // The verdict on the file at `nativePath`, or none when it is neither a picture nor a video.
  // A file that cannot be read or decoded but is named like a picture or a video (say, empty
  // and called x.jpg) is one that could not be checked. `stopRequested` is asked between the
  // frames of a video.
  std::optional<ContentVerdict> Check(const std::string& nativePath,
                                      const std::function<bool()>& stopRequested);

  // The two halves of Check, so that another thread can do the second: what the file is (None:
  // neither a picture nor a video), then the verdict on it, the file read again.
  ContentKind Identify(const std::string& nativePath);
  ContentVerdict Judge(const std::string& nativePath, ContentKind kind,
                       const std::function<bool()>& stopRequested);

 private:
  ContentVerdict JudgePicture(const std::string& nativePath);
  ContentVerdict JudgeVideo(const std::string& nativePath,
                            const std::function<bool()>& stopRequested);
  ContentScores Classify(const RgbPicture& picture);

  ContentClassifier classifier_;
  std::vector<uint8_t> bytes_;
  RgbPicture picture_;
  std::vector<float> input_;
};

}  // namespace quillane
