#include "ChosenFolder.h"

#include "FolderHandle.h"
#include "PathErrors.h"

namespace quillane {

void TakeTypedFolder(TShellComboBox& box) {
  const std::string typed = box.TypedPath();
  if (typed.empty() || typed == box.Path()) return;
  // A folder that is there but cannot be opened is still chosen, so the label can say why.
  if (!ErrorMeansAbsent(OpenFolder(typed).error)) box.SetPath(typed);
}

std::u16string UnscannableFolderText(const std::string& folder) {
  const OpenedFolder opened = OpenFolder(folder);
  if (opened) return {};
  return ErrorMeansAbsent(opened.error) ? u"文件夹不存在" : u"无法读取该文件夹";
}

}  // namespace quillane
