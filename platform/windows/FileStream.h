#pragma once

#include <objidl.h>

#include "ReadableFile.h"

namespace quillane {

// A COM stream that reads an open file at its own position, for the system's readers that take
// a stream rather than a name: the file is never opened again by its path. The stream holds a
// duplicate of the file's handle, so it may outlive the ReadableFile it was made from. Reading
// only; null when the handle cannot be duplicated.
IStream* NewFileStream(const ReadableFile& file);

}  // namespace quillane
