#include "Application.h"

#include <QApplication>

#include "QtMessageQueue.h"

namespace quillane {

TApplication* Application = nullptr;

TApplication::TApplication() : messages_(std::make_unique<QtMessageQueue>()) { Application = this; }

TApplication::~TApplication() {
  delete mainForm_;
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // Closing the main form ends the program through Terminate, not through Qt's own rule,
  // so a close during a scan can wait for the scan.
  QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  QApplication::setApplicationName(title);
}

int TApplication::Run() {
  if (mainForm_ == nullptr || terminated_) return 0;
  mainForm_->show();
  return QApplication::exec();
}

void TApplication::ProcessMessages() { messages_->ProcessMessages(); }

void TApplication::RunCommand(const std::function<void()>& handler) {
  // However the handler leaves, the depth goes down and a pending end is honoured.
  struct Leave {
    TApplication& application;
    ~Leave() {
      --application.commandDepth_;
      application.EndIfIdle();
    }
  };
  ++commandDepth_;
  const Leave leave{*this};
  handler();
}

void TApplication::Terminate() {
  terminated_ = true;
  EndIfIdle();
}

void TApplication::EndIfIdle() {
  if (!terminated_ || commandDepth_ > 0) return;
  if (mainForm_ != nullptr) mainForm_->hide();
  QApplication::quit();
}

}  // namespace quillane
