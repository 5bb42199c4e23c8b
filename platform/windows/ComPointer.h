#pragma once

#include <unknwn.h>

namespace quillane {

// Holds one reference to a COM object and releases it when it goes; `&pointer` hands the slot
// to a call that creates the object.
template <typename Interface>
struct ComPointer {
  ComPointer() = default;
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  ~ComPointer() {
    if (pointer != nullptr) pointer->Release();
  }
  Interface** operator&() { return &pointer; }
  Interface* operator->() const { return pointer; }

  Interface* pointer = nullptr;
};

}  // namespace quillane
