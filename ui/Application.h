#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "Form.h"
#include "MessageQueue.h"

namespace quillane {

// The application object of the program: title, main form, message loop and message
// processing, and the rule that the program ends only once the outermost command handler
// has returned.
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts the window system for this process; later calls find it started. False when the
  // process has no desktop to show a window on.
  bool Initialize();
  void SetTitle(std::u16string_view title);
  std::u16string Title() const { return title_; }

  // Creates a form; the first one created becomes the main form.
  template <typename Form, typename... Args>
  void CreateForm(Form*& form, Args&&... args) {
    form = new Form(std::forward<Args>(args)...);
    if (mainForm_ == nullptr) mainForm_ = form;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and serves messages until the program is told to end.
  int Run();
  // Dispatches every pending message and returns when none is left.
  void ProcessMessages() { messages_->ProcessMessages(); }
  MessageQueue& Messages() { return *messages_; }

  // Runs one command handler. Handlers nest when one runs from another's message
  // processing; a request to end takes effect when the outermost has returned.
  void RunCommand(const std::function<void()>& handler);
  bool CommandRunning() const { return commandDepth_ > 0; }

  // The main form was closed: end now, or once the running command handler has returned.
  void Terminate();
  bool Terminated() const { return terminated_; }

 private:
  void EndIfIdle();
  void QuitMessageLoop();

  std::u16string title_;
  TForm* mainForm_ = nullptr;
  std::unique_ptr<MessageQueue> messages_;
  int commandDepth_ = 0;
  bool terminated_ = false;
};

// The program's one application object.
extern TApplication* Application;

}  // namespace quillane
