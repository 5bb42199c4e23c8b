#include "Button.h"

#include <QPushButton>

#include "NativeControl.h"

namespace quillane {

TButton::TButton(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new TTextNative<QPushButton>(new QPushButton(ClientWidgetOf(parent))),
               true) {
  auto* button = WidgetOf<QPushButton>(*this);
  button->setText(ToQString(caption));
  QObject::connect(button, &QPushButton::clicked, button, [this] {
    if (OnClick) OnClick();
  });
}

void TButton::Click() { WidgetOf<QPushButton>(*this)->click(); }

}  // namespace quillane
