/*
 * Asks a yes-or-no question in a modal box over a form, and can have the next such box answered by
 * code. The answer must be arranged before the question is asked, because asking blocks; the box's
 * own event loop then runs the timer that finds it.
 */
#include "Question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "NativeControl.h"

namespace quillane {
namespace {

// Looks for the question box every few milliseconds until it is shown.
void AnswerWhenShown(bool yes, std::function<void(std::u16string)> seen, int triesLeft) {
  QTimer::singleShot(10, QApplication::instance(), [yes, seen = std::move(seen), triesLeft] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      if (triesLeft > 0) AnswerWhenShown(yes, seen, triesLeft - 1);
      return;
    }
    if (seen) seen(FromQString(box->text()));
    if (QAbstractButton* button = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
      button->click();
  });
}

}  // namespace

bool AskYesNo(TForm& owner, std::u16string_view title, std::u16string_view question) {
  QMessageBox box(QMessageBox::Question, ToQString(title), ToQString(question),
                  QMessageBox::Yes | QMessageBox::No, owner.Native().widget);
  box.setDefaultButton(QMessageBox::No);
  box.button(QMessageBox::Yes)->setText("是");
  box.button(QMessageBox::No)->setText("否");
  return box.exec() == QMessageBox::Yes;
}

void AnswerNextQuestion(bool yes, std::function<void(std::u16string)> seen) {
  // The first look plus 500 retries, 10 ms apart, give the box about five seconds to appear; after
  // that `seen` is never called.
  AnswerWhenShown(yes, std::move(seen), 500);
}

}  // namespace quillane
