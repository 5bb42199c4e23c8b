#include "ChosenFolder.h"

#include "FolderHandle.h"
#include "PathErrors.h"

namespace quillane {

void TakeTypedFolder(TShellComboBox& box) {
  const std::string typed = box.TypedPath();
  // Taken whatever it names, so that a mistyped path is reported rather than the earlier
  // folder walked under it.
  if (typed != box.Path()) box.SetPath(typed);
}

std::u16string UnscannableFolderText(const std::string& folder) {
  const OpenedFolder opened = OpenFolder(folder);
  if (opened) return {};
  return ErrorMeansAbsent(opened.error) ? u"文件夹不存在" : u"无法读取该文件夹";
}

}  // namespace quillane
