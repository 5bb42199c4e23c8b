#pragma once

#include <string_view>

#include "ScanHost.h"

namespace quillane {

// The folder separator of this system, appended to folders and joined into paths.
#ifdef _WIN32
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

// A path given by the system's bytes, with its text form.
ScanPath MakeScanPath(std::string native);

// Walks `folder` depth first in the order the system lists entries and examines each file
// whose path matches one of `masks`; with `recurse`, enters every subfolder, links to folders
// included, each folder once (see FolderWalk). A folder that is missing or cannot be listed
// ends its level. A stop request ends each level at its next examined file or subfolder: no
// folder is entered after it.
void ScanFolder(ScanHost& host, ScanPath folder, std::u16string_view masks, bool recurse);

}  // namespace quillane
