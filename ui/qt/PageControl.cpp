/*
 * Builds a tabbed control whose pages are controls themselves. Qt's tab widget keeps the order,
 * the captions and the current page, while the sheets are listed among the control's children;
 * Pages matches the two by widget. The widget fixes the tab height and page area itself, so the
 * layout does not depend on the style.
 */
#include "PageControl.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "NativeControl.h"

namespace quillane {
namespace {

// Tabs as tall as the system's own, so the pages keep the height they were designed with.
constexpr int kTabHeight = 26;

class PageTabBar : public QTabBar {
 public:
  explicit PageTabBar(QWidget* parent) : QTabBar(parent) {}

 protected:
  QSize tabSizeHint(int index) const override {
    return {QTabBar::tabSizeHint(index).width(), kTabHeight};
  }
};

class PageControlWidget : public QTabWidget {
 public:
  explicit PageControlWidget(QWidget* parent) : QTabWidget(parent) {
    // Qt wants its tab bar replaced before any page is added.
    setTabBar(new PageTabBar(this));
  }

 protected:
  bool event(QEvent* event) override {
    // Qt's handling must run first: it lays out the pages itself, and PlacePages then overrides
    // that result.
    const bool result = QTabWidget::event(event);
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::LayoutRequest:
      case QEvent::StyleChange:
      case QEvent::FontChange:
        PlacePages();
        break;
      default:
        break;
    }
    return result;
  }

 private:
  // Qt's own layout gives the pages the room its style leaves; they get the room the window
  // was designed with instead, whatever the style.
  void PlacePages() {
    // Only a direct child is wanted, as a page may contain stacked widgets of its own.
    if (auto* pages = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
      pages->setGeometry(kPageMargin, kPageTop, width() - 2 * kPageMargin,
                         height() - kPageTop - kPageMargin);
  }
};

// A page's caption belongs to its tab, found by looking up the page's index each time. Until the
// page is added the index is -1 and there is no caption to read or set.
class TabSheetNative : public TNativeControl {
 public:
  TabSheetNative(QTabWidget* pages, QWidget* page) : TNativeControl(page), pages_(pages) {}
  QString Caption() const override { return pages_->tabText(pages_->indexOf(widget)); }
  void SetCaption(const QString& caption) override {
    pages_->setTabText(pages_->indexOf(widget), caption);
  }

 private:
  QTabWidget* pages_;
};

}  // namespace

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent, new TNativeControl(new PageControlWidget(ClientWidgetOf(parent))), true) {
}

TTabSheet* TPageControl::AddPage(std::u16string_view caption) {
  auto* sheet = new TTabSheet(this);
  // The sheet must exist first, as its widget becomes the page; addTab also gives that widget its
  // parent.
  WidgetOf<QTabWidget>(*this)->addTab(sheet->Native().widget, ToQString(caption));
  return sheet;
}

int TPageControl::PageCount() const { return WidgetOf<QTabWidget>(*this)->count(); }

// Null for an index out of range, as no sheet matches; ActivePage relies on this when there are no
// pages and the current index is -1.
TTabSheet* TPageControl::Pages(int index) const {
  const QWidget* page = WidgetOf<QTabWidget>(*this)->widget(index);
  for (TControl* control : Controls())
    if (control->Native().widget == page) return static_cast<TTabSheet*>(control);
  return nullptr;
}

TTabSheet* TPageControl::ActivePage() const {
  return Pages(WidgetOf<QTabWidget>(*this)->currentIndex());
}

void TPageControl::SetActivePage(TTabSheet* page) {
  WidgetOf<QTabWidget>(*this)->setCurrentWidget(page->Native().widget);
}

TTabSheet::TTabSheet(TPageControl* pages)
    : TWinControl(pages, new TabSheetNative(WidgetOf<QTabWidget>(*pages), new QWidget), false) {}

}  // namespace quillane
