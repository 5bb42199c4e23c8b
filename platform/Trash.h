#pragma once

#include <string>

namespace quillane {

// Moves the file at `path` (the system's bytes) to the desktop's trash, from where the user can
// put it back: on Linux the freedesktop.org trash of the file's own volume
// (the user's for the home volume, else the volume's .Trash/<uid> or .Trash-<uid>), on Windows
// the Recycle Bin, through the shell with undo. The file is moved, never copied: where that
// cannot be done, false with `problem` saying why, and the file stays where it was.
bool MoveToTrash(const std::string& path, std::string& problem);

}  // namespace quillane
