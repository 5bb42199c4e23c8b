#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Form.h"

namespace quillane {

// Asks through the system's save dialog, over `owner`, where to save a text file, offering
// `suggestedName`; asks again before replacing a file. The path in the system's bytes, or none
// when the user cancels.
std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName);

}  // namespace quillane
