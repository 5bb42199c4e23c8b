#pragma once

#include <objbase.h>

namespace quillane {

// COM for one call on whatever thread makes it: the content check decodes on the walking
// threads, which nothing else sets up. The multithreaded apartment, because WIC's and Media
// Foundation's objects are free-threaded; a thread already in an apartment (the window's) stays
// in it (RPC_E_CHANGED_MODE, which leaves nothing to undo). Balanced on return, so that no
// thread carries COM state past its last picture.
class ComForThisCall {
 public:
  ComForThisCall() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComForThisCall() {
    if (entered_) CoUninitialize();
  }
  ComForThisCall(const ComForThisCall&) = delete;
  ComForThisCall& operator=(const ComForThisCall&) = delete;

 private:
  const bool entered_;
};

}  // namespace quillane
