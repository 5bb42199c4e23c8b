/*
 * Wraps a titled frame that holds other controls and is no tab stop itself. GroupBoxNative keeps
 * the caption in the box's title rather than in the window title.
 */
#include "GroupBox.h"

#include <QGroupBox>

#include "NativeControl.h"

namespace quillane {

class GroupBoxNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  QString Caption() const override { return static_cast<QGroupBox*>(widget.data())->title(); }
  void SetCaption(const QString& caption) override {
    static_cast<QGroupBox*>(widget.data())->setTitle(caption);
  }
};

TGroupBox::TGroupBox(TWinControl* parent)
    : TWinControl(parent, new GroupBoxNative(new QGroupBox(ClientWidgetOf(parent))), false) {}

}  // namespace quillane
