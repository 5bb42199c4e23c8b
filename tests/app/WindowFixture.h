#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "Application.h"
#include "Unit1.h"

namespace quillane {

// A fresh application object with the main window, created as the program does at start.
class WindowTest : public ::testing::Test {
 protected:
  void StartProgram(const std::string& keywordFile = "/nonexistent/keywords.dll") {
    application_ = std::make_unique<TApplication>();
    application_->Initialize();
    application_->SetTitle("Quillane");
    application_->CreateForm(Form1, keywordFile);
  }
  void SetUp() override { StartProgram(); }
  void TearDown() override {
    application_.reset();
    Form1 = nullptr;
  }

  // Runs `action` on every pass of message processing until it returns true: the way a user
  // acts while a scan serves the window.
  void WhenServed(std::function<bool()> action) {
    auto* timer = new QTimer(Form1);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
      if (action()) timer->stop();
    });
    timer->start();
  }

  // Runs the message loop like the program does, with a watchdog that ends a hung run.
  int RunProgram() {
    QTimer::singleShot(60000, Form1, [] { QApplication::exit(99); });
    return application_->Run();
  }

  std::unique_ptr<TApplication> application_;
};

}  // namespace quillane
