#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// What the system's process table says of other processes, read from /proc: the tests that
// watch the decoder workers a scan starts.

// The processes whose parent is `parent`, zombies included.
std::vector<pid_t> ChildProcesses(pid_t parent);
// Whether `pid` is in the table, as a zombie too.
bool ProcessExists(pid_t pid);
// Whether `pid` holds `path` open (the target of one of its descriptors).
bool HoldsOpen(pid_t pid, const std::string& path);
// The program `pid` runs (what it last executed); empty once it is gone.
std::string ExecutablePath(pid_t pid);
// The most memory `pid` has had resident so far, in bytes; 0 once it is gone.
uint64_t PeakResidentBytes(pid_t pid);
