/*
 * Builds a push button that reports to the control's OnClick. A mouse click, the Enter key and
 * Click all end in the widget's clicked signal, which calls OnClick if one is set at that moment.
 */
#include "Button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "NativeControl.h"

namespace quillane {
namespace {

// Enter presses a focused button, as it presses the system's buttons.
class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      click();
    else
      QPushButton::keyPressEvent(event);
  }
};

}  // namespace

TButton::TButton(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new TTextNative<QPushButton>(new ButtonWidget(ClientWidgetOf(parent))),
               true) {
  auto* button = WidgetOf<QPushButton>(*this);
  button->setText(ToQString(caption));
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    if (OnClick) OnClick();
  });
}

// Goes through the widget, so a disabled button ignores it.
void TButton::Click() { WidgetOf<QPushButton>(*this)->click(); }

}  // namespace quillane
