#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quillane::fuzz {

// A broken property is a crash for libFuzzer: it keeps the input and stops.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      __builtin_trap();                                                                     \
    }                                                                                       \
  } while (false)

inline std::string_view AsBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// UTF-16 units from bytes in a form a seed can spell in plain ASCII: a byte below 0x80 is that
// unit; 0x80..0xEF pick from units whose case or folding is known to be awkward (dotted I,
// Kelvin sign, final sigma, halves of surrogate pairs, Traditional Chinese, NUL); 0xF0..0xFF
// take the next two bytes, high first, as any unit at all.
inline std::u16string UnitsFromBytes(std::string_view bytes) {
  static constexpr char16_t kAwkward[] = {
      0x0130, 0x0131, 0x212A, 0x017F, 0x03A3, 0x03C3, 0x03C2, 0x00C0, 0x00E0,
      0x00FF, 0x0178, 0x1E9E, 0x00DF, 0x2126, 0x03C9, 0xFF21, 0xFF41, 0x4E2D,
      0x9EC3, 0x9EC4, 0x6F22, 0x6C49, 0x9AD4, 0x4F53, 0xD801, 0xDC00, 0xDC28,
      0xD83D, 0xDE00, 0xFFFD, 0x0000, 0xFFFF, u'*',   u'?',   u'/',   u'\\'};
  std::u16string units;
  units.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) {
      units.push_back(b);
    } else if (b < 0xF0) {
      units.push_back(kAwkward[(b - 0x80) % std::size(kAwkward)]);
    } else if (i + 2 < bytes.size()) {
      units.push_back(static_cast<char16_t>((static_cast<uint8_t>(bytes[i + 1]) << 8) |
                                            static_cast<uint8_t>(bytes[i + 2])));
      i += 2;
    } else {
      break;  // an escape cut short by the end
    }
  }
  return units;
}

// The pieces of `bytes` between NUL bytes (empty ones kept).
inline std::vector<std::string_view> SplitAtNul(std::string_view bytes) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = bytes.find('\0', start);
    if (end == bytes.npos) {
      fields.push_back(bytes.substr(start));
      return fields;
    }
    fields.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace quillane::fuzz
