#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "FixturePaths.h"
#include "FolderScan.h"
#include "Unit1.h"
#include "Utf.h"

namespace quillane {

// What the scan puts between a folder and the names in it.
inline const std::string kSeparator(1, kFolderSeparator);

inline void PrintTo(const TRect& r, std::ostream* out) {
  *out << "(" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << ")";
}

// A fresh application object with the main window, created as the program does at start.
// Everything goes through the window's component layer, so the tests hold for any back end.
class WindowTest : public ::testing::Test {
 protected:
  // The content check finds its models and its decoder, as the program's does beside it.
  void StartProgram(const std::string& keywordFile = "/nonexistent/keywords.dll",
                    ContentCheckSettings content = {kContentModelFile, kContentMidModelFile,
                                                    kDefaultContentThreshold,
                                                    DecoderSettings{kDecoderPath}}) {
    application_ = std::make_unique<TApplication>();
    application_->Initialize();
    application_->SetTitle(u"Quillane");
    application_->CreateForm(Form1, keywordFile, std::move(content));
  }
  void SetUp() override { StartProgram(); }
  void TearDown() override {
    application_.reset();
    Form1 = nullptr;
  }

  // Runs `action` on every pass of message processing until it returns true: the way a user
  // acts while a scan serves the window.
  static void WhenServed(std::function<bool()> action) {
    Form1->PostCall([action] {
      if (!action()) WhenServed(action);
    });
  }

  // Runs the message loop like the program does, with a watchdog that ends a hung run.
  int RunProgram() {
    Form1->PostCall(
        [] {
          ADD_FAILURE() << "the program did not end within a minute";
          std::abort();
        },
        60000);
    return application_->Run();
  }

  static std::u16string Text(const std::string& utf8) { return Utf8ToUtf16(utf8); }
  static std::vector<std::u16string> MemoLines() { return Form1->mmo1->Lines(); }

  std::unique_ptr<TApplication> application_;
};

}  // namespace quillane
