#pragma once

#include <string_view>

namespace quillane {

// Hands a web or mail address, exactly as given, to the desktop's opener for its scheme. The
// result is not reported: a failure shows at most what the desktop itself shows.
void OpenAddress(std::u16string_view address);

}  // namespace quillane
