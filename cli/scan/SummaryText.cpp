#include "SummaryText.h"

#include <string_view>

#include "ContentTexts.h"
#include "ScanTexts.h"

namespace quillane {
namespace {

// A count and its English noun, singular for one: "1 picture", "0 pictures".
std::string Counted(uint64_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? singular : plural);
}

std::string UnlistedFoldersText(uint64_t folders) {
  return "另有" + std::to_string(folders) + "个文件夹无法读取 (" +
         Counted(folders, "folder", "folders") + " could not be listed)\n";
}

// ": 2 too_small, 1 undecodable": the reasons things were skipped for, those that are not zero,
// of the content check's or of the archives' (`reasons`, each named by `name`).
template <typename Totals, typename Reasons, typename Name>
std::string SkipReasonsText(const Totals& totals, const Reasons& reasons, Name name) {
  std::string text;
  for (const auto reason : reasons) {
    if (totals.Skipped(reason) == 0) continue;
    text += text.empty() ? ": " : ", ";
    text += std::to_string(totals.Skipped(reason)) + ' ' + std::string(name(reason));
  }
  return text;
}

std::string ContentStatusText(const ContentTotals& content) {
  const uint64_t skipped = content.SkippedInAll();
  // The dismissed ones are named only where there were some, as the skip reasons are.
  const std::string dismissedChinese =
      content.dismissed > 0 ? " 已排除" + std::to_string(content.dismissed) + "个" : "";
  const std::string dismissed =
      content.dismissed > 0 ? ", dismissed " + std::to_string(content.dismissed) : "";
  return "识别图片" + std::to_string(content.pictures) + "张 视频" +
         std::to_string(content.videos) + "个 发现可疑内容" + std::to_string(content.hits) + "个" +
         dismissedChinese + " 无法识别" + std::to_string(skipped) +
         "个 (checked: " + Counted(content.pictures, "picture", "pictures") + ", " +
         Counted(content.videos, "video", "videos") + "; " +
         Counted(content.hits, "content hit", "content hits") + dismissed + "; " +
         Counted(skipped, "file", "files") + " skipped" +
         SkipReasonsText(content, kContentSkipReasons, ContentStatusName) + ")\n";
}

// "读取压缩包3个 跳过1个 (archives: 3 read, 1 skipped: 1 encrypted)"
std::string ArchiveStatusText(const ArchiveTotals& archives) {
  const uint64_t skipped = archives.SkippedInAll();
  return "读取压缩包" + std::to_string(archives.read) + "个 跳过" + std::to_string(skipped) +
         "个 (archives: " + std::to_string(archives.read) + " read, " + std::to_string(skipped) +
         " skipped" + SkipReasonsText(archives, kArchiveSkipReasons, ArchiveSkipName) + ")\n";
}

}  // namespace

std::string SummaryText(const ScanTotals& totals) {
  std::string text =
      ScanStatusText(static_cast<int64_t>(totals.examined), static_cast<int64_t>(totals.hits));
  text += '\n';
  if (totals.unreadableFolders > 0) text += UnlistedFoldersText(totals.unreadableFolders);
  if (totals.content) text += ContentStatusText(*totals.content);
  if (totals.archives) text += ArchiveStatusText(*totals.archives);
  return text;
}

}  // namespace quillane
