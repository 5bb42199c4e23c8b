#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ScanHost.h"
#include "Unit_Tolvane_StringSearch.h"
#include "Utf.h"

// A scan host that writes down every step of the walk, for tests.
class RecordingHost : public quillane::ScanHost {
 public:
  std::vector<std::u16string> keywords;
  std::vector<std::string> events;  // "show <path>", "test <path>", "hit <native>", "wait", ...
  std::function<void(RecordingHost&)> onProcessMessages;
  bool stop = false;
  int counted = 0;

  void ShowPath(std::u16string_view path) override {
    events.push_back("show " + quillane::Utf16ToUtf8(path));
  }
  void ProcessMessages() override {
    if (onProcessMessages) onProcessMessages(*this);
  }
  bool StopRequested() override { return stop; }
  bool ContainsAnyKeyword(std::u16string_view folded) override {
    events.push_back("test " + quillane::Utf16ToUtf8(folded));
    return quillane::ContainsAnyKeyword(folded, keywords);
  }
  void ReportHit(const quillane::ScanFinding& finding) override {
    events.push_back("hit " + finding.file.native);
  }
  void WaitAfterFile() override { events.push_back("wait"); }
  void CountExaminedFile() override {
    ++counted;
    events.push_back("count");
  }
  void ShowFileDone() override { events.push_back("done"); }
  void FolderNotListed(const quillane::ScanPath& folder, int) override {
    events.push_back("unlisted " + folder.native);
  }

  // The paths of the "test" events, which are the files examined to the end.
  std::vector<std::string> Tested() const {
    std::vector<std::string> tested;
    for (const auto& e : events)
      if (e.rfind("test ", 0) == 0) tested.push_back(e.substr(5));
    return tested;
  }
};
