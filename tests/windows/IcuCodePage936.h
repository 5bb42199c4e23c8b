#pragma once

#include <span>

// How ICU decodes one code of code page 936: a byte, or a lead and a trail byte as
// lead * 256 + trail; `second` is 0 when it gives one unit.
struct IcuDecoding {
  unsigned code;
  char16_t first;
  char16_t second;
};

// Every single byte and every lead byte (0x81-0xFE) with every trail byte (0x40-0xFE).
std::span<const IcuDecoding> IcuCodePage936();

// The bytes ICU gives one BMP character that code page 936 holds exactly: one byte, or a lead
// and a trail byte as lead * 256 + trail.
struct IcuEncoding {
  unsigned character;
  unsigned code;
};

// Every BMP character with an exact form, in order.
std::span<const IcuEncoding> IcuCodePage936Encodings();
