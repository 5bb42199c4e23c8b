#include "StatusBar.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <array>

#include "NativeControl.h"

namespace quillane {
namespace {

constexpr int kPanelGap = 2;

// A panel sunk into the bar: shadow on the top and left edges, light on the bottom and right,
// drawn by hand because styles drop some of these edges on a label's frame.
class PanelLabel : public QLabel {
 public:
  explicit PanelLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setContentsMargins(3, 1, 2, 1);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
};

class StatusBarWidget : public QWidget {
 public:
  StatusBarWidget(QWidget* parent, int firstPanelWidth)
      : QWidget(parent), firstPanelWidth_(firstPanelWidth) {
    for (PanelLabel*& panel : panels) panel = new PanelLabel(this);
    // The system's font, not the window's: every attribute set, so none is inherited.
    QFont system = QApplication::font(this);
    system.setFamilies(QStringList{system.family()});
    system.setPointSizeF(system.pointSizeF());
    setFont(system);
  }
  std::array<PanelLabel*, 2> panels{};

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Panels start below a gap at the top and keep all four edges inside the bar.
    const int top = kPanelGap;
    const int height = this->height() - top;
    panels[0]->setGeometry(0, top, firstPanelWidth_, height);
    const int second = firstPanelWidth_ + kPanelGap;
    panels[1]->setGeometry(second, top, width() - second, height);
  }

 private:
  int firstPanelWidth_;
};

}  // namespace

TStatusBar::TStatusBar(TWinControl* parent, int firstPanelWidth)
    : TControl(parent,
               new TNativeControl(new StatusBarWidget(ClientWidgetOf(parent), firstPanelWidth)),
               false) {}

std::u16string TStatusBar::PanelText(int index) const {
  return FromQString(WidgetOf<StatusBarWidget>(*this)->panels.at(index)->text());
}

void TStatusBar::SetPanelText(int index, std::u16string_view text) {
  WidgetOf<StatusBarWidget>(*this)->panels.at(index)->setText(ToQString(text));
}

TRect TStatusBar::PanelBounds(int index) const {
  const QRect r = WidgetOf<StatusBarWidget>(*this)->panels.at(index)->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace quillane
