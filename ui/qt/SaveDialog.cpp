#include "SaveDialog.h"

#include <QFile>
#include <QFileDialog>

#include "NativeControl.h"

namespace quillane {

std::optional<std::string> AskSavePath(TForm& owner, std::u16string_view suggestedName) {
  const QString path =
      QFileDialog::getSaveFileName(owner.Native().widget, "保存结果", ToQString(suggestedName),
                                   "文本文件 (*.txt);;所有文件 (*)");
  if (path.isEmpty()) return std::nullopt;
  return QFile::encodeName(path).toStdString();
}

}  // namespace quillane
