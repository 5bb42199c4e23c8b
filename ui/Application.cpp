#include "Application.h"

namespace quillane {

TApplication* Application = nullptr;

TApplication::~TApplication() {
  delete mainForm_;
  if (Application == this) Application = nullptr;
}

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
  if (mainForm_ != nullptr) mainForm_->SetVisible(false);
  QuitMessageLoop();
}

}  // namespace quillane
