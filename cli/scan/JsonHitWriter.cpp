#include "JsonHitWriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Base64.h"
#include "ContentTexts.h"
#include "Utf.h"

namespace quillane {
namespace {

// Keys in the order written, so "type" comes first on every line.
using JsonObject = nlohmann::ordered_json;

void WriteLine(OutputStream& out, const JsonObject& object) {
  out.Write(object.dump());
  out.EndLine();
}

// "path" is the file on disk; for a file inside an archive, "inner" is its path there: a text,
// or for archives inside archives a list of them, the outermost first.
JsonObject FileRecord(std::string_view type, const ScanFinding& found) {
  JsonObject object{{"type", type}, {"path", Utf16ToUtf8(FileOnDisk(found).text)}};
  if (found.inner.size() == 1) object["inner"] = found.inner.front();
  if (found.inner.size() > 1) object["inner"] = found.inner;
  return object;
}

// The raw bytes come last, where scripts that know only "path" never look.
void WriteFileRecord(OutputStream& out, JsonObject& object, const ScanFinding& found) {
  const std::string native = FileOnDisk(found).native;
  if (!IsValidUtf8(native)) object["path_base64"] = EncodeBase64(native);
  WriteLine(out, object);
}

// Six decimals: the float's own digits would only add noise.
double Rounded(float probability) { return std::round(probability * 1e6) / 1e6; }

std::string_view KindName(ContentKind kind) {
  return kind == ContentKind::Video ? "video" : "picture";
}

JsonObject Classes(const ContentScores& scores) {
  JsonObject classes = JsonObject::object();
  for (size_t i = 0; i < kContentClassCount; ++i)
    classes[std::string(kContentClassNames[i])] = Rounded(scores[i]);
  return classes;
}

void AddVerdict(JsonObject& object, const ContentVerdict& verdict, bool namesNetwork) {
  object["kind"] = KindName(verdict.kind);
  object["status"] = ContentStatusName(verdict.status);
  if (verdict.status != ContentStatus::Checked) return;
  object["top_class"] = kContentClassNames[static_cast<size_t>(TopClass(verdict.scores))];
  object["score"] = Rounded(ExplicitScore(verdict.scores));
  object["classes"] = Classes(verdict.scores);
  if (namesNetwork) object["network"] = ContentNetworkName(verdict.network);
  if (verdict.screen) object["screen"] = Classes(*verdict.screen);
  if (!verdict.frame) return;
  // Milliseconds are as near as a frame can be named.
  if (verdict.frame->seconds)
    object["frame_seconds"] = std::round(*verdict.frame->seconds * 1e3) / 1e3;
  if (verdict.frame->index) object["frame_index"] = *verdict.frame->index;
}

// Each reason of `reasons` (named by `name`) with how many things were skipped for it.
template <typename Totals, typename Reasons, typename Name>
JsonObject ReasonCounts(const Totals& totals, const Reasons& reasons, Name name) {
  JsonObject counts = JsonObject::object();
  for (const auto reason : reasons) counts[std::string(name(reason))] = totals.Skipped(reason);
  return counts;
}

}  // namespace

void JsonHitWriter::Hit(const ScanFinding& found, std::u16string_view keyword,
                        const std::optional<ContentVerdict>& content) {
  JsonObject object = FileRecord("hit", found);
  if (content_) object["reason"] = "keyword";
  object["keyword"] = Utf16ToUtf8(keyword);
  if (content) {
    JsonObject verdict = JsonObject::object();
    AddVerdict(verdict, *content, namesNetwork_);
    object["content"] = verdict;
  }
  WriteFileRecord(out_, object, found);
}

void JsonHitWriter::ContentHit(const ScanFinding& found, const ContentVerdict& verdict) {
  JsonObject object = FileRecord("hit", found);
  object["reason"] = "content";
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, found);
}

void JsonHitWriter::ContentChecked(const ScanFinding& found, const ContentVerdict& verdict) {
  if (!everyFileChecked_) return;
  JsonObject object = FileRecord("checked", found);
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, found);
}

void JsonHitWriter::ContentDismissed(const ScanFinding& found, const ContentVerdict& verdict) {
  if (!everyFileChecked_) return;
  JsonObject object = FileRecord("dismissed", found);
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, found);
}

void JsonHitWriter::Summary(const ScanTotals& totals) {
  JsonObject object{{"type", "summary"},
                    {"examined", totals.examined},
                    {"hits", totals.hits},
                    {"unreadable_folders", totals.unreadableFolders},
                    {"interrupted", totals.interrupted}};
  if (totals.content) {
    const ContentTotals& content = *totals.content;
    const JsonObject reasons = ReasonCounts(content, kContentSkipReasons, ContentStatusName);
    object["content"] = {{"pictures_checked", content.pictures},
                         {"videos_checked", content.videos},
                         {"skipped", content.SkippedInAll()},
                         {"skipped_by_reason", reasons},
                         {"hits", content.hits}};
    // Only where some were, so that a scan without decisions writes what it always wrote.
    if (content.dismissed > 0) object["content"]["dismissed"] = content.dismissed;
  }
  if (totals.archives) {
    const ArchiveTotals& archives = *totals.archives;
    const JsonObject reasons = ReasonCounts(archives, kArchiveSkipReasons, ArchiveSkipName);
    object["archives"] = {{"read", archives.read},
                          {"skipped", archives.SkippedInAll()},
                          {"skipped_by_reason", reasons}};
  }
  WriteLine(out_, object);
}

}  // namespace quillane
