#include "Application.h"

#include <QApplication>

#include "NativeControl.h"
#include "QtMessageQueue.h"

namespace quillane {
namespace {

// Qt keeps the arguments for the life of its application object, which is the process's.
int qtArgumentCount = 1;
char qtProgramName[] = "quillane";
char* qtArguments[] = {qtProgramName, nullptr};

}  // namespace

TApplication::TApplication() : messages_(std::make_unique<QtMessageQueue>()) { Application = this; }

void TApplication::Initialize() {
  if (QApplication::instance() == nullptr) new QApplication(qtArgumentCount, qtArguments);
  // Closing the main form ends the program through Terminate, not through Qt's own rule,
  // so a close during a scan can wait for the scan.
  QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetTitle(std::u16string_view title) {
  title_ = title;
  QApplication::setApplicationName(ToQString(title));
}

int TApplication::Run() {
  if (mainForm_ == nullptr || terminated_) return 0;
  mainForm_->Show();
  return QApplication::exec();
}

void TApplication::QuitMessageLoop() { QApplication::quit(); }

}  // namespace quillane
