/*
 * Builds the CSV report of a session's hits as one string in memory. The header and the hits go
 * through the same row step, which passes each field through CsvField, so escaping happens in one
 * place.
 */
#include "HitReport.h"

#include <cstdio>

#include "ReviewList.h"
#include "Utf.h"

namespace quillane {

std::string CsvField(std::string_view text) {
  std::string field;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    field += '\'';
  field += text;
  // The test comes after the apostrophe is added, so both rules can apply: =1,2 becomes "'=1,2"
  // with the apostrophe inside the quotes.
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string HitReportCsv(const std::vector<SessionHit>& hits, bool byteOrderMark) {
  std::string report = byteOrderMark ? "\xEF\xBB\xBF" : "";
  const auto row = [&report](const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) report += ',';
      report += CsvField(fields[i]);
    }
    report += "\r\n";
  };
  row({"路径", "原因", "分数", "类别", "大小", "修改时间", "所在压缩包"});
  for (const SessionHit& hit : hits) {
    // Stays empty for a hit without a score, which keeps it apart from a real 0.0000.
    std::string score;
    if (const std::optional<float> value = HitScore(hit)) {
      char text[16];
      std::snprintf(text, sizeof text, "%.4f", static_cast<double>(*value));
      score = text;
    }
    // The session knows neither the size nor the time of an entry inside an archive.
    const bool known = !hit.InArchive();
    row({Utf16ToUtf8(hit.file.text), Utf16ToUtf8(HitReasonName(hit.reason)), score,
         std::string(HitClass(hit)), known ? std::to_string(hit.size) : "",
         known ? IsoTime(hit.modifiedNanoseconds) : "",
         hit.archive ? Utf16ToUtf8(hit.archive->text) : ""});
  }
  return report;
}

}  // namespace quillane
