/*
 * Builds a check box that paints its own wrapped caption and passes clicks on to OnClick. The
 * widget holds the state: the checked mark, the caption and the hint are read from it and written
 * to it directly.
 */
#include "CheckBox.h"

#include <QCheckBox>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "NativeControl.h"

namespace quillane {
namespace {

// QCheckBox keeps its caption on one line: this one wraps it to its width, the box level with
// the first line, and takes a click anywhere on itself.
class CheckBoxWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Replaces QCheckBox's painting entirely, so box, caption and focus frame must all be drawn
  // here.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    // The caption gets what the box and the spacing leave: with a box ending at x 12, spacing 6
    // and width 200, it starts at 19 and is 181 wide.
    const QRect textArea(box.right() + 1 + spacing, 0, width() - box.right() - 1 - spacing,
                         height());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRect text = fontMetrics().boundingRect(textArea, flags, this->text());

    QStyleOptionButton indicator = option;
    indicator.rect = box;
    // Centres the box on the first line only: a 13 pixel box beside a 17 pixel line starts 2
    // pixels below the text's top.
    indicator.rect.moveTop(text.top() + (fontMetrics().height() - box.height()) / 2);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
    painter.drawItemText(textArea, flags, palette(), isEnabled(), this->text(),
                         QPalette::WindowText);
    if (hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = text.adjusted(-1, 0, 1, 0);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
  bool hitButton(const QPoint& point) const override { return rect().contains(point); }
};

}  // namespace

TCheckBox::TCheckBox(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new TTextNative<QCheckBox>(new CheckBoxWidget(ClientWidgetOf(parent))),
               true) {
  auto* box = WidgetOf<QCheckBox>(*this);
  box->setText(ToQString(caption));
  // clicked, unlike toggled, is not emitted by setChecked, so SetChecked never calls OnClick.
  QObject::connect(box, &QCheckBox::clicked, box, [this] {
    if (OnClick) OnClick();
  });
}

bool TCheckBox::Checked() const { return WidgetOf<QCheckBox>(*this)->isChecked(); }

void TCheckBox::SetChecked(bool checked) { WidgetOf<QCheckBox>(*this)->setChecked(checked); }

std::u16string TCheckBox::Hint() const {
  return FromQString(WidgetOf<QCheckBox>(*this)->toolTip());
}

void TCheckBox::SetHint(std::u16string_view hint) {
  WidgetOf<QCheckBox>(*this)->setToolTip(ToQString(hint));
}

}  // namespace quillane
