/*
 * Presents an open file as a read-only COM stream. NewFileStream duplicates the descriptor and
 * gives the copy to a reference-counted object, which deletes itself at the last Release. Read and
 * Seek share one position under a mutex, and reads name their offset explicitly instead of relying
 * on a file pointer.
 */
#include "FileStream.h"

#include <windows.h>
#include <io.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace quillane {
namespace {

class FileStream final : public IStream {
 public:
  explicit FileStream(ReadableFile file) : file_(std::move(file)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (id == IID_IUnknown || id == IID_ISequentialStream || id == IID_IStream) {
      *object = static_cast<IStream*>(this);
      // The caller receives a reference of its own and must release it.
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    // Held for the whole read, so that two threads can neither read the same bytes nor mix their
    // position updates.
    const std::lock_guard lock(mutex_);
    ULONG total = 0;
    HRESULT result = S_OK;
    // ReadAt may deliver less than asked for; only a count of 0 is taken as the end of the file.
    while (total < size) {
      const long long count =
          file_.ReadAt(position_, static_cast<char*>(buffer) + total, size - total);
      if (count < 0) {
        result = STG_E_READFAULT;
        break;
      }
      if (count == 0) break;
      position_ += static_cast<uint64_t>(count);
      total += static_cast<ULONG>(count);
    }
    // Set on a fault as well: bytes read before it are counted, and the position has already moved
    // past them.
    if (read != nullptr) *read = total;
    // Fewer bytes than asked for at the end of the file, as a stream says it: S_FALSE.
    return result != S_OK ? result : total < size ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override {
    return STG_E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                 ULARGE_INTEGER* position) override {
    const std::lock_guard lock(mutex_);
    long long from = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        break;
      case STREAM_SEEK_CUR:
        from = static_cast<long long>(position_);
        break;
      case STREAM_SEEK_END:
        from = static_cast<long long>(file_.Size());
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    const long long to = from + move.QuadPart;
    // Only a target before the start is refused, leaving the position as it was. In a file of 100
    // bytes, -20 from the end gives 80, and +20 gives 120, which is accepted.
    if (to < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<uint64_t>(to);
    if (position != nullptr) position->QuadPart = position_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    *stat = {};
    // The name stays null from the zeroing above, so the caller has no string to free.
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = file_.Size();
    stat->grfMode = STGM_READ;
    return S_OK;
  }
  // A file read, never changed, locked or copied.
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                   ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 private:
  // Private, so that the object can only end through Release.
  ~FileStream() = default;

  const ReadableFile file_;
  // Starts at one: the reference that NewFileStream hands to its caller.
  std::atomic<ULONG> references_{1};
  std::mutex mutex_;
  uint64_t position_ = 0;
};

}  // namespace

IStream* NewFileStream(const ReadableFile& file) {
  if (file.Descriptor() < 0) return nullptr;
  ReadableFile duplicate = ReadableFile::Adopt(_dup(file.Descriptor()));
  // Covers a failed _dup, which yields -1 instead of a descriptor.
  if (duplicate.OpenError() != 0) return nullptr;
  return new FileStream(std::move(duplicate));
}

}  // namespace quillane
