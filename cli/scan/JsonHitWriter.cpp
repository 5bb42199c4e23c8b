#include "JsonHitWriter.h"

#include <nlohmann/json.hpp>

#include "Base64.h"
#include "Utf.h"

namespace quillane {
namespace {

// Keys in the order written, so "type" comes first on every line.
using JsonObject = nlohmann::ordered_json;

void WriteLine(OutputStream& out, const JsonObject& object) {
  out.Write(object.dump());
  out.EndLine();
}

}  // namespace

void JsonHitWriter::Hit(const ScanPath& file, std::u16string_view keyword) {
  JsonObject object{
      {"type", "hit"}, {"path", Utf16ToUtf8(file.text)}, {"keyword", Utf16ToUtf8(keyword)}};
  if (!IsValidUtf8(file.native)) object["path_base64"] = EncodeBase64(file.native);
  WriteLine(out_, object);
}

void JsonHitWriter::Summary(const ScanTotals& totals) {
  WriteLine(out_, {{"type", "summary"},
                   {"examined", totals.examined},
                   {"hits", totals.hits},
                   {"unreadable_folders", totals.unreadableFolders},
                   {"interrupted", totals.interrupted}});
}

}  // namespace quillane
