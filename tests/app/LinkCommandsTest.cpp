/*
 * Clicks the window's links and buttons and compares what reaches the system's opener with the
 * configured addresses. The recorder is a member of the fixture, so it stands in for the opener
 * during the whole body of each test. Opened waits for a number of calls, since the opener runs on
 * its own, and Call builds the line expected for one address.
 */
#include <gmock/gmock.h>

#include "AddressRecorder.h"
#include "LinkSettings.h"
#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

class LinkCommands : public WindowTest {
 protected:
  std::vector<std::string> Opened(size_t count) const { return recorder_.Opened(count); }
  // The 1 is the argument count: an address with a space in it, as several here have, must still
  // arrive as one argument.
  static std::string Call(const std::u16string& address) { return "1|" + Utf16ToUtf8(address); }

  AddressRecorder recorder_;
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
  // The two labels are clicked before the button, so a line of theirs would show up among those
  // compared below.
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
  // Later counts are taken as differences from this one, so files counted earlier do not matter.
  const int before = ScannedFileCount;
  bool clicked = false;
  WhenServed([&] {
    // Holding back until one file is counted puts the click inside the scan; the final count of 3
    // then shows that the scan went on after it.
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
