#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "LinkSettings.h"
#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

// The desktop's opener is replaced, first on PATH, by a script that records each argument it
// gets, so the tests see what really leaves the program.
class LinkCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::string log = opener_.Path("opened.log");
    opener_.File("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log + "'\n");
    chmod(opener_.Path("bin/xdg-open").c_str(), 0755);
    const char* path = getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (opener_.Path("bin") + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    WindowTest::TearDown();
  }

  // What the opener was given, one line per call as "argument count|first argument", once
  // `count` calls have arrived (the opener runs on its own; a minute at most).
  std::vector<std::string> Opened(size_t count) const {
    std::vector<std::string> lines;
    for (int wait = 0; wait < 600; ++wait) {
      lines.clear();
      std::ifstream log(opener_.Path("opened.log"));
      for (std::string line; std::getline(log, line);) lines.push_back(line);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return lines;
  }
  static std::string Call(const std::u16string& address) { return "1|" + Utf16ToUtf8(address); }

  TempTree opener_;
  std::string savedPath_;
};

TEST_F(LinkCommands, EachControlHandsItsAddressToTheOpenerUnchanged) {
  struct Case {
    std::function<void()> click;
    std::u16string address;
  };
  const Case cases[] = {
      {[] { Form1->Button1->Click(); }, u"https://" + ProductSiteHost + u"/?1.0 20130121"},
      {[] { Form1->Label2->MouseClick(); }, u"http://" + ProductSiteHost + u"/?qq=1.0 20130121"},
      {[] { Form1->Button3->Click(); }, u"http://" + MakerSiteHost + u"/?qq=1.0 20130121"},
      {[] { Form1->Label5->MouseClick(); }, u"https://" + DonationPageAddress},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    c.click();
    expected.push_back(Call(c.address));
    EXPECT_EQ(Opened(expected.size()), expected);  // one at a time, so the order is known
  }
}

TEST_F(LinkCommands, RepeatedClicksOpenAgainAndTheContactLabelOpensNothing) {
  Form1->Label3->MouseClick();
  Form1->Label4->MouseClick();
  Form1->Button1->Click();
  Form1->Button1->Click();
  const std::string update = Call(u"https://" + ProductSiteHost + u"/?1.0 20130121");
  EXPECT_EQ(Opened(2), (std::vector<std::string>{update, update}));
}

TEST_F(LinkCommands, AboutPageShowsTheConfiguredAddresses) {
  EXPECT_EQ(Form1->Label2->Caption(), u"官方网站：" + ProductSiteHost);
  EXPECT_EQ(Form1->Label3->Caption(), u"联系邮箱：" + ContactMailAddress);
  EXPECT_EQ(Form1->Label2->Cursor(), TCursor::HandPoint);
  EXPECT_EQ(Form1->Label5->Cursor(), TCursor::HandPoint);
  EXPECT_EQ(Form1->Label3->Cursor(), TCursor::Default);
}

TEST_F(LinkCommands, ClickDuringAScanOpensThePageAndTheScanGoesOn) {
  TempTree tree;
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) tree.File(f);
  Form1->cbb1->SetPath(tree.root());
  const int before = ScannedFileCount;
  bool clicked = false;
  WhenServed([&] {
    if (ScannedFileCount - before < 1) return false;
    Form1->Button3->Click();
    clicked = true;
    return true;
  });
  Form1->Button_StatScan->Click();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(Opened(1).size(), 1u);
  EXPECT_EQ(ScannedFileCount - before, 3);
}

}  // namespace
}  // namespace quillane
