#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The media and text files a scan examines.
inline constexpr std::u16string_view ScanFileMasks =
    u"*.txt;*.jpeg;*.jpg;*.gif;*.rmvb;*.torrent;*.avi;*.mp4;*.mpeg;*.rm;*.wmv";

// The masks of a ';'-separated mask text, in order; empty pieces dropped, nothing trimmed.
std::vector<std::u16string> SplitMasks(std::u16string_view maskText);

// True when the whole path matches one of the masks ('*' any run, '?' one unit), ASCII
// letters compared without regard to case.
bool MatchesAnyMask(std::u16string_view path, const std::vector<std::u16string>& masks);

// The masks of a mask text made ready for testing many paths, with the answers of
// MatchesAnyMask.
class FileMaskSet {
 public:
  explicit FileMaskSet(std::u16string_view maskText);

  bool Matches(std::u16string_view path) const;
  // True when every mask is '*' followed by ASCII text without a folder separator, as the
  // scan's own are: whether a path matches then shows in the last bytes of its name alone, in
  // UTF-8 or any other encoding that keeps ASCII as it is.
  bool DecidedByName() const { return decidedByName_; }
  // Matches for a path ending in `name`; only when DecidedByName().
  bool NameMatches(std::string_view name) const;

 private:
  struct Mask {
    std::u16string text;
    bool starThenLiteral;
  };
  std::vector<Mask> masks_;
  std::vector<std::string> asciiTails_;                   // of the masks, when DecidedByName()
  std::array<std::vector<uint32_t>, 256> tailsEndingIn_;  // indices into asciiTails_
  bool anyEmptyTail_ = false;                             // a mask "*", which takes any name
  bool decidedByName_ = true;
};

}  // namespace quillane
