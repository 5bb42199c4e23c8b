#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SessionHits.h"

namespace quillane {

// A field of a CSV report (RFC 4180): quoted when it holds a comma, a quote or a line end,
// quotes doubled. A field a spreadsheet would take for a formula (it starts with =, +, -, @, a
// tab or a carriage return) gets a leading ' so that it is shown as text, never run.
std::string CsvField(std::string_view text);

// Every hit of `hits` as a CSV report in UTF-8, a header row first, lines ended with CR LF:
// path, reason, score (0 to 1), class, size in bytes, modification time (ISO 8601, UTC), and
// for a hit inside an archive the archive on disk (its size and time are then left empty).
// With `byteOrderMark`, the mark first, from which spreadsheets on Windows know the text is
// UTF-8.
std::string HitReportCsv(const std::vector<SessionHit>& hits, bool byteOrderMark);

// Whether reports carry the byte-order mark on this system.
#ifdef _WIN32
inline constexpr bool kReportByteOrderMark = true;
#else
inline constexpr bool kReportByteOrderMark = false;
#endif

}  // namespace quillane
