#include "HeifHeaderSides.h"

#include <cstring>

namespace quillane {
namespace {

using Bytes = std::span<const uint8_t>;

uint32_t Big16(Bytes bytes, size_t at) { return uint32_t{bytes[at]} << 8 | bytes[at + 1]; }
uint32_t Big32(Bytes bytes, size_t at) { return Big16(bytes, at) << 16 | Big16(bytes, at + 2); }

// The boxes one after the other in `bytes`, each its type and what follows its header.
class Boxes {
 public:
  explicit Boxes(Bytes bytes) : bytes_(bytes) {}

  // The next box, or false at the end or at a box that does not fit.
  bool Next(char (&type)[5], Bytes& body) {
    if (bytes_.size() < 8) return false;
    uint64_t size = Big32(bytes_, 0);
    size_t header = 8;
    if (size == 1) {
      if (bytes_.size() < 16) return false;
      size = uint64_t{Big32(bytes_, 8)} << 32 | Big32(bytes_, 12);
      header = 16;
    } else if (size == 0) {
      size = bytes_.size();
    }
    if (size < header || size > bytes_.size()) return false;
    std::memcpy(type, bytes_.data() + 4, 4);
    type[4] = '\0';
    body = bytes_.subspan(header, size - header);
    bytes_ = bytes_.subspan(size);
    return true;
  }

 private:
  Bytes bytes_;
};

std::optional<Bytes> Find(Bytes bytes, const char* wanted) {
  Boxes boxes(bytes);
  char type[5];
  Bytes body;
  while (boxes.Next(type, body)) {
    if (std::strcmp(type, wanted) == 0) return body;
  }
  return std::nullopt;
}

// The `number`th box (from 1) in the property container, when it is of type `wanted`.
std::optional<Bytes> Property(Bytes ipco, uint32_t number, const char* wanted) {
  Boxes properties(ipco);
  char type[5];
  Bytes body;
  for (uint32_t n = 1; n <= number; ++n) {
    if (!properties.Next(type, body)) return std::nullopt;
  }
  if (std::strcmp(type, wanted) != 0) return std::nullopt;
  return body;
}

// The property of type `wanted` the association box gives `item`: entries of an item's number,
// then its properties' numbers, 7 or 15 bits each after an "essential" bit.
std::optional<Bytes> PropertyOf(Bytes ipco, Bytes ipma, uint32_t item, const char* wanted) {
  if (ipma.size() < 8) return std::nullopt;
  const bool longItems = ipma[0] >= 1;
  const bool longNumbers = (ipma[3] & 1) != 0;
  const uint32_t entries = Big32(ipma, 4);
  size_t at = 8;
  for (uint32_t entry = 0; entry < entries; ++entry) {
    if (at + (longItems ? 5 : 3) > ipma.size()) return std::nullopt;
    const uint32_t id = longItems ? Big32(ipma, at) : Big16(ipma, at);
    at += longItems ? 4 : 2;
    const uint32_t count = ipma[at++];
    const size_t length = size_t{count} * (longNumbers ? 2 : 1);
    if (at + length > ipma.size()) return std::nullopt;
    for (uint32_t i = 0; id == item && i < count; ++i) {
      const uint32_t number = longNumbers ? Big16(ipma, at + 2 * i) & 0x7FFF : ipma[at + i] & 0x7F;
      if (const std::optional<Bytes> found = Property(ipco, number, wanted)) return found;
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSides> HeifSides(Bytes bytes) {
  const std::optional<Bytes> meta = Find(bytes, "meta");
  // Full boxes start with their version and flags.
  if (!meta || meta->size() < 4) return std::nullopt;
  const Bytes children = meta->subspan(4);
  const std::optional<Bytes> pitm = Find(children, "pitm");
  const std::optional<Bytes> iprp = Find(children, "iprp");
  if (!pitm || !iprp || pitm->size() < 6) return std::nullopt;
  const bool longItem = (*pitm)[0] != 0;
  if (longItem && pitm->size() < 8) return std::nullopt;
  const uint32_t primary = longItem ? Big32(*pitm, 4) : Big16(*pitm, 4);
  const std::optional<Bytes> ipco = Find(*iprp, "ipco");
  const std::optional<Bytes> ipma = Find(*iprp, "ipma");
  if (!ipco || !ipma) return std::nullopt;
  const std::optional<Bytes> ispe = PropertyOf(*ipco, *ipma, primary, "ispe");
  // Then the width and the height.
  if (!ispe || ispe->size() < 12) return std::nullopt;
  return PictureSides{Big32(*ispe, 4), Big32(*ispe, 8)};
}

}  // namespace quillane
