#pragma once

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

}  // namespace quillane
