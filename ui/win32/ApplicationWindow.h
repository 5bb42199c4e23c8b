#pragma once

#include <windows.h>

namespace quillane {

// The application's own window: never seen, it owns the main form and carries the taskbar
// button, which so shows the application's title rather than the form's caption. Made on first
// use, one per process.
HWND ApplicationWindow();

}  // namespace quillane
