/*
 * Asks the user where to save a file, with the shorter overload supplying a default kind.
 */
#include "SaveDialog.h"

#include <QFile>
#include <QFileDialog>

#include "NativeControl.h"

namespace quillane {

std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName) {
  return AskSavePath(owner, suggestedName, kTextSaveKind);
}

std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName,
                                       const TSaveKind& kind) {
  // An Extension of `txt` gives `(*.txt)`; the second entry shows files of any name.
  const QString filter =
      ToQString(kind.Description) + " (*." + ToQString(kind.Extension) + ");;所有文件 (*)";
  const QString path = QFileDialog::getSaveFileName(owner.Native().widget, ToQString(kind.Title),
                                                    ToQString(suggestedName), filter);
  // A cancelled dialog gives an empty path.
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

}  // namespace quillane
