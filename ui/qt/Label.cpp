/*
 * Shows plain text that can fit its widget to the caption and be clicked. Captions pass through
 * LabelNative, which also resizes, and mouse releases through LabelWidget, which calls OnClick.
 */
#include "Label.h"

#include <QLabel>
#include <QMouseEvent>

#include "NativeControl.h"

namespace quillane {
namespace {

class LabelWidget : public QLabel {
 public:
  LabelWidget(TLabel& owner, QWidget* parent) : QLabel(parent), owner_(owner) {
    setTextFormat(Qt::PlainText);  // labels show file names, which may look like markup
  }
  bool autoSize = true;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click.
    if (owner_.OnClick && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
      owner_.OnClick();
  }

 private:
  TLabel& owner_;
};

class LabelNative : public TTextNative<QLabel> {
 public:
  using TTextNative::TTextNative;
  void SetCaption(const QString& caption) override {
    auto* label = static_cast<LabelWidget*>(widget.data());
    label->setText(caption);
    if (label->autoSize) label->adjustSize();
  }
};

}  // namespace

TLabel::TLabel(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new LabelNative(new LabelWidget(*this, ClientWidgetOf(parent))), false) {
  SetCaption(caption);
}

// Takes effect from the next SetCaption on; the current size, fitted by the constructor, stays.
void TLabel::SetAutoSize(bool autoSize) { WidgetOf<LabelWidget>(*this)->autoSize = autoSize; }

}  // namespace quillane
