#pragma once

#include <string>

#include "ShellControls.h"

namespace quillane {

// Makes a path typed into `box` the chosen folder, as Enter would, when it names an existing
// folder other than the chosen one: what the box shows is what the scan walks.
void TakeTypedFolder(TShellComboBox& box);

// Why `folder` cannot be walked, as the scan label says it; empty when it can.
std::u16string UnscannableFolderText(const std::string& folder);

}  // namespace quillane
