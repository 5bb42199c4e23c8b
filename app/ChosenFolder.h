#pragma once

#include <string>

#include "ShellControls.h"

namespace quillane {

// Makes the path typed into `box` the chosen folder, as Enter would, whether it names a folder
// or not: what the box shows is what the scan walks, or what the label says is missing.
void TakeTypedFolder(TShellComboBox& box);

// Why `folder` cannot be walked, as the scan label says it; empty when it can.
std::u16string UnscannableFolderText(const std::string& folder);

}  // namespace quillane
