#pragma once

#include <string>

namespace quillane {

// The system's side of the results store: where it lives by default, and the making of it.

// Empty when the system names no place for a user's data.
std::string DefaultResultsStorePath();

// Makes the store's folder (readable by its owner only) and an empty file for it where there
// is none, readable and writable by its owner only; an existing file is left as it is.
bool MakeStorePlace(const std::string& path, std::string& problem);

}  // namespace quillane
