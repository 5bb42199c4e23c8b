#pragma once

#include <windows.h>

namespace quillane {

// The application's own window: never seen, it owns the main form and carries the taskbar
// button, which so shows the application's title rather than the form's caption. Made on first
// use, one per process.
HWND ApplicationWindow();

// Takes the main form off the screen and minimises the application's window with it, as the
// system does with the windows a minimised window owns, which some (Wine without a window
// manager) do not; restoring the application's window brings the form back.
void MinimiseApplication();

}  // namespace quillane
