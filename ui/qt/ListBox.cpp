#include "ListBox.h"

#include <QFrame>

#include "NativeControl.h"

namespace quillane {

// A bare frameless area where the list would be drawn: the entries live in the layer only.
TListBox::TListBox(TWinControl* parent)
    : TControl(parent, new TNativeControl(new QFrame(ClientWidgetOf(parent))), true) {
  WidgetOf<QFrame>(*this)->setFrameShape(QFrame::NoFrame);
  WidgetOf<QFrame>(*this)->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace quillane
