#pragma once

#include <windows.h>

#include <cstdint>

// What the containment tests ask their probing worker (ProbeWorker.cpp), which is started as the
// decoder worker is, in its job and behind the same sandbox. A request is one of these letters,
// followed by an 8-byte number where the letter takes one.
namespace probe {

// Answered with a JobReport.
inline constexpr uint8_t kReportJob = 'J';
// Commit the number of bytes that follows: answered with 1 when it could, 0 when refused.
inline constexpr uint8_t kCommit = 'C';
// Start a program (the probe itself): answered with 1 when it started, 0 when refused.
inline constexpr uint8_t kStartProgram = 'P';
// Answer 1, then end at once.
inline constexpr uint8_t kAnswerAndEnd = 'E';
// End without an answer.
inline constexpr uint8_t kEnd = 'Q';
// Never answer.
inline constexpr uint8_t kStall = 'S';

struct JobReport {
  BOOL inJob = FALSE;
  BOOL limitsRead = FALSE;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  uint64_t fileSize = 0;  // of the file handed over with the request
};

}  // namespace probe
