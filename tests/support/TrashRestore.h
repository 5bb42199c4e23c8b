#pragma once

#include <string>

// Puts the file that was at `path` (the system's bytes) back from the desktop's trash, as the
// user would from the file manager: on Linux by its .trashinfo in $XDG_DATA_HOME/Trash (else
// ~/.local/share/Trash), on Windows through the Recycle Bin's own "restore". False when the
// trash holds no such file or it could not be put back.
bool RestoreFromTrash(const std::string& path);
