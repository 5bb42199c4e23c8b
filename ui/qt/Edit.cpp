/*
 * Wraps a one-line text field. The caption is the field's text, so Caption and SetCaption of the
 * base class read and replace what the user edits.
 */
#include "Edit.h"

#include <QLineEdit>

#include "NativeControl.h"

namespace quillane {

TEdit::TEdit(TWinControl* parent, std::u16string_view text)
    : TControl(parent, new TTextNative<QLineEdit>(new QLineEdit(ClientWidgetOf(parent))), true) {
  WidgetOf<QLineEdit>(*this)->setText(ToQString(text));
}

bool TEdit::ReadOnly() const { return WidgetOf<QLineEdit>(*this)->isReadOnly(); }

void TEdit::SetReadOnly(bool readOnly) { WidgetOf<QLineEdit>(*this)->setReadOnly(readOnly); }

void TEdit::SetBorder(bool border) { WidgetOf<QLineEdit>(*this)->setFrame(border); }

}  // namespace quillane
