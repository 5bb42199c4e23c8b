#include <QMouseEvent>
#include <QStringList>
#include <QTest>

#include "AddressOpener.h"
#include "LinkSettings.h"
#include "TempTree.h"
#include "WindowFixture.h"

namespace quillane {
namespace {

class LinkCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetAddressOpenerForTesting([this](const QString& address) { opened_ << address; });
  }
  void TearDown() override {
    SetAddressOpenerForTesting({});
    WindowTest::TearDown();
  }
  static void ClickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

  QStringList opened_;
};

TEST_F(LinkCommands, EachControlOpensItsAddressWithTheVersionUnencoded) {
  Form1->Button1->click();
  ClickLabel(Form1->Label2);
  Form1->Button3->click();
  ClickLabel(Form1->Label5);
  EXPECT_EQ(opened_, (QStringList{"https://" + ProductSiteHost + "/?1.0 20130121",
                                  "http://" + ProductSiteHost + "/?qq=1.0 20130121",
                                  "http://" + MakerSiteHost + "/?qq=1.0 20130121",
                                  "https://" + DonationPageAddress}));
}

TEST_F(LinkCommands, RepeatedClicksOpenAgainAndTheContactLabelOpensNothing) {
  Form1->Button1->click();
  Form1->Button1->click();
  ClickLabel(Form1->Label3);
  ClickLabel(Form1->Label4);
  EXPECT_EQ(opened_.size(), 2);
}

TEST_F(LinkCommands, AboutPageShowsTheConfiguredAddresses) {
  EXPECT_EQ(Form1->Label2->text(), "官方网站：" + ProductSiteHost);
  EXPECT_EQ(Form1->Label3->text(), "联系邮箱：" + ContactMailAddress);
  EXPECT_EQ(Form1->Label2->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(Form1->Label5->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(LinkCommands, ClickDuringAScanOpensThePageAndTheScanGoesOn) {
  TempTree tree;
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) tree.File(f);
  Form1->cbb1->ChooseFolder(QString::fromStdString(tree.root()));
  const int before = ScannedFileCount;
  bool clicked = false;
  WhenServed([&] {
    if (ScannedFileCount - before < 1) return false;
    Form1->Button3->click();
    clicked = true;
    return true;
  });
  Form1->Button_StatScan->click();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_EQ(ScannedFileCount - before, 3);
}

}  // namespace
}  // namespace quillane
