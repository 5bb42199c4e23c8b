/*
 * Ties lines of the results memo to the files they name and serves the memo's menu, double click
 * and saving. Remember fills a map keyed by the whole text of a line; later lookups read the memo
 * as it then stands and match by that text, so lines may move about, but an edited one no longer
 * matches.
 */
#include "HitActions.h"

#include "AddressOpener.h"
#include "Clipboard.h"
#include "SaveDialog.h"
#include "TextFile.h"
#include "Unit1.h"

namespace quillane {

// The handlers hold this object's address, so it must stay in place for as long as the memo can
// call them.
HitActions::HitActions(TForm1& form) : form_(form) {
  form_.mmo1->OnLineMenu = [this](int line) { return MenuFor(line); };
  form_.mmo1->OnLineDoubleClick = [this](int line) {
    if (const Hit* file = FileAt(line)) ShowInFolder(file->onDisk);
  };
}

void HitActions::Remember(const std::u16string& line, const ScanPath& file,
                          const ScanPath& onDisk) {
  // Should the same line come again, the later file replaces the earlier one.
  files_.insert_or_assign(line, Hit{file, onDisk.native});
}

std::vector<TMenuItem> HitActions::MenuFor(int line) {
  const Hit* file = FileAt(line);
  // The items act on copies: the memo may change before one is chosen.
  const Hit chosen = file != nullptr ? *file : Hit();
  return {{u"打开所在文件夹", file != nullptr, [chosen] { ShowInFolder(chosen.onDisk); }},
          {u"复制路径", file != nullptr, [chosen] { SetClipboardText(chosen.shown.text); }},
          {u"保存结果...", !HitLinesInMemo().empty(), [this] { AskAndSave(); }},
          {u"查看结果...", true, [this] { form_.ShowReview(); }}};
}

const HitActions::Hit* HitActions::FileAt(int line) const {
  const std::vector<std::u16string> lines = form_.mmo1->Lines();
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return nullptr;
  const auto found = files_.find(lines[static_cast<size_t>(line)]);
  // Points into the map; MenuFor copies the hit because its actions run later.
  return found == files_.end() ? nullptr : &found->second;
}

std::vector<std::u16string> HitActions::HitLinesInMemo() const {
  std::vector<std::u16string> hits;
  for (std::u16string& line : form_.mmo1->Lines())
    if (files_.contains(line)) hits.push_back(std::move(line));
  return hits;
}

bool HitActions::SaveTo(const std::string& path) const {
  return WriteTextFile(path, HitLinesInMemo());
}

void HitActions::AskAndSave() {
  // Without a path from the dialog nothing is written and no error is shown.
  if (const auto path = AskSavePath(form_, u"扫描结果.txt"); path && !SaveTo(*path))
    form_.ScanLable->SetCaption(u"无法保存结果");
}

}  // namespace quillane
