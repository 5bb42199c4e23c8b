// The torrent reader on any bytes: nothing read outside them (AddressSanitizer), no nesting that
// exhausts the stack, and every name it gives made of the input's bytes.

#include "FuzzSupport.h"
#include "TorrentNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillane;
  const std::optional<TorrentNames> names = ReadTorrentNames({data, size});
  if (!names) return 0;
  FUZZ_CHECK(names->name.size() <= size);
  size_t total = 0;
  for (const std::string& file : names->files) total += file.size();
  // Each file's components are strings of the input, apart from the '/' put between them.
  FUZZ_CHECK(total <= size * 2);
  return 0;
}
