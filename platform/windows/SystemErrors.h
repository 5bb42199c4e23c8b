#pragma once

#include <windows.h>

namespace quillane {

// The errno value that says what a Win32 error says, so that the code above the platform
// layer (ErrorMeansAbsent, strerror) reads errors alike on every system.
int ErrnoOfSystemError(DWORD error);

}  // namespace quillane
