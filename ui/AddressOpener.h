#pragma once

#include <string>
#include <string_view>

namespace quillane {

// Hands a web or mail address, exactly as given, to the desktop's opener for its scheme. The
// result is not reported: a failure shows at most what the desktop itself shows.
void OpenAddress(std::u16string_view address);

// Opens the folder holding `file` (the system's bytes) in the desktop's file manager, with the
// file selected where the file manager can do that. Not reported either.
void ShowInFolder(const std::string& file);

}  // namespace quillane
