#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Form.h"

namespace quillane {

// Asks `question` in a message box over `owner`, titled `title`, with the buttons yes and no
// (是 and 否; on Windows in the system's language), no the default; true for yes. Messages go on
// being served while it is shown.
bool AskYesNo(TForm& owner, std::u16string_view title, std::u16string_view question);

// Answers the next question AskYesNo shows, once it is on the screen, as a user would: yes when
// `yes`, else no. `seen` is given the question's text first. For the window's tests.
void AnswerNextQuestion(bool yes, std::function<void(std::u16string)> seen = {});

}  // namespace quillane
