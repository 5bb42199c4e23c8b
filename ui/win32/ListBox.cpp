#include "ListBox.h"

#include "NativeControl.h"

namespace quillane {

// A bare frameless area where the list would be drawn: the entries live in the layer only.
TListBox::TListBox(TWinControl* parent)
    : TControl(parent,
               new TNativeControl(CreateChildWindow(parent, ContainerWindowClass(), WS_TABSTOP)),
               true) {}

}  // namespace quillane
