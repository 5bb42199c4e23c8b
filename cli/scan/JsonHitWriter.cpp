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

JsonObject FileRecord(std::string_view type, const ScanPath& file) {
  return JsonObject{{"type", type}, {"path", Utf16ToUtf8(file.text)}};
}

// The raw bytes come last, where scripts that know only "path" never look.
void WriteFileRecord(OutputStream& out, JsonObject& object, const ScanPath& file) {
  if (!IsValidUtf8(file.native)) object["path_base64"] = EncodeBase64(file.native);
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

}  // namespace

void JsonHitWriter::Hit(const ScanPath& file, std::u16string_view keyword,
                        const std::optional<ContentVerdict>& content) {
  JsonObject object = FileRecord("hit", file);
  if (content_) object["reason"] = "keyword";
  object["keyword"] = Utf16ToUtf8(keyword);
  if (content) {
    JsonObject verdict = JsonObject::object();
    AddVerdict(verdict, *content, namesNetwork_);
    object["content"] = verdict;
  }
  WriteFileRecord(out_, object, file);
}

void JsonHitWriter::ContentHit(const ScanPath& file, const ContentVerdict& verdict) {
  JsonObject object = FileRecord("hit", file);
  object["reason"] = "content";
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, file);
}

void JsonHitWriter::ContentChecked(const ScanPath& file, const ContentVerdict& verdict) {
  if (!everyFileChecked_) return;
  JsonObject object = FileRecord("checked", file);
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, file);
}

void JsonHitWriter::ContentDismissed(const ScanPath& file, const ContentVerdict& verdict) {
  if (!everyFileChecked_) return;
  JsonObject object = FileRecord("dismissed", file);
  AddVerdict(object, verdict, namesNetwork_);
  WriteFileRecord(out_, object, file);
}

void JsonHitWriter::Summary(const ScanTotals& totals) {
  JsonObject object{{"type", "summary"},
                    {"examined", totals.examined},
                    {"hits", totals.hits},
                    {"unreadable_folders", totals.unreadableFolders},
                    {"interrupted", totals.interrupted}};
  if (totals.content) {
    const ContentTotals& content = *totals.content;
    JsonObject reasons = JsonObject::object();
    for (const ContentStatus reason : kContentSkipReasons)
      reasons[std::string(ContentStatusName(reason))] = content.Skipped(reason);
    object["content"] = {{"pictures_checked", content.pictures},
                         {"videos_checked", content.videos},
                         {"skipped", content.SkippedInAll()},
                         {"skipped_by_reason", reasons},
                         {"hits", content.hits}};
    // Only where some were, so that a scan without decisions writes what it always wrote.
    if (content.dismissed > 0) object["content"]["dismissed"] = content.dismissed;
  }
  WriteLine(out_, object);
}

}  // namespace quillane
