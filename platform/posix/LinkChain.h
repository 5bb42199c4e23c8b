#pragma once

namespace quillane {

// Whether the link `name` in the open folder `folder` leads to a folder, followed one link at a
// time: for links the system gave up on (ELOOP), more in a row than one look-up follows. A
// loop, a link that leads nowhere and one to anything but a folder answer false.
bool LinkChainEndsAtFolder(int folder, const char* name);

}  // namespace quillane
