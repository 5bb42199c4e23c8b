/*
 * Puts text on the desktop's clipboard and reads it back, converting to and from Qt's strings.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "NativeControl.h"

namespace quillane {

void SetClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::u16string ClipboardText() { return FromQString(QGuiApplication::clipboard()->text()); }

}  // namespace quillane
