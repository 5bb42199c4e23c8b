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

// What the dialog offers to save: its title, the kind's name and its extension (no dot).
struct TSaveKind {
  std::u16string_view Title;
  std::u16string_view Description;
  std::u16string_view Extension;
};
inline constexpr TSaveKind kTextSaveKind{u"保存结果", u"文本文件", u"txt"};

// The same for a file of `kind`.
std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName,
                                       const TSaveKind& kind);

}  // namespace quillane
