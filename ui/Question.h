#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Form.h"

namespace quillane {

// Asks `question` in the system's message box over `owner`, titled `title`, with the buttons
// 是 and 否 (否 the default); true for 是. Messages go on being served while it is shown.
bool AskYesNo(TForm& owner, std::u16string_view title, std::u16string_view question);

// Answers the next question AskYesNo shows, once it is on the screen, as a user would: 是 when
// `yes`, else 否. `seen` is given the question's text first. For the window's tests.
void AnswerNextQuestion(bool yes, std::function<void(std::u16string)> seen = {});

}  // namespace quillane
