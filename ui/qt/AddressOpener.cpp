#include "AddressOpener.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "NativeControl.h"

namespace quillane {

// xdg-open is the desktop's opener, and what Qt itself calls on this system; called directly,
// it gets the address as it stands, where Qt's own path would first percent-encode it.
void OpenAddress(std::u16string_view address) {
  QProcess::startDetached("xdg-open", {ToQString(address)});
}

// The desktop's file managers have no common way to select a file: its folder is opened.
void ShowInFolder(const std::string& file) {
  QProcess::startDetached("xdg-open",
                          {QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).path()});
}

}  // namespace quillane
