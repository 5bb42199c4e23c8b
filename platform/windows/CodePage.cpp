/*
 * Converts between bytes and UTF-16 in four encodings: code page 936 through the Windows
 * conversion calls, UTF-8 through shared helpers, UTF-16 by hand. A converter keeps its encoding
 * and the bytes of a character cut off at the end of a piece; DecodePiece puts them in front of
 * the next piece, and a piece marked as last leaves nothing held. Code page 936 and UTF-16 input
 * that cannot be decoded becomes replacement characters, not an error. Because of the held bytes,
 * a converter can follow only one run of pieces at a time.
 */
#include "CodePage.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "Utf.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

constexpr UINT kCodePage936 = 936;

enum class Form { CodePage936, Utf8, Utf16LE, Utf16BE };

// Names are compared exactly, case included; an unknown one throws, so a converter never exists
// without a valid form.
Form FormNamed(std::string_view name) {
  if (name == kAnsiCodePage || name == "GBK" || name == "cp936") return Form::CodePage936;
  if (name == "UTF-8") return Form::Utf8;
  if (name == "UTF-16LE") return Form::Utf16LE;
  if (name == "UTF-16BE") return Form::Utf16BE;
  throw std::runtime_error("unknown code page " + std::string(name));
}

constexpr bool IsLeadByte936(uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
constexpr bool IsTrailByte936(uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// One character of code page 936 (one or two bytes) through the system; false when the system
// has no character for it.
bool DecodeCharacter936(std::string_view bytes, std::u16string& out) {
  wchar_t unit[2];
  const int written = MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), unit, 2);
  // MB_ERR_INVALID_CHARS makes the call return 0 for an invalid code, which leaves `out` untouched
  // and lets the caller add the replacement character.
  if (written <= 0) return false;
  out.append(unit, unit + written);
  return true;
}

// Decodes `bytes`; returns how many at the end start a character the next piece completes
// (only when `last` is false), which are not decoded.
size_t Decode936(std::string_view bytes, bool last, std::u16string& out) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    // Only 0x80 and 0xFF get here: not ASCII and not lead bytes, so each is tried as a character
    // of one byte.
    if (!IsLeadByte936(byte)) {
      if (!DecodeCharacter936(bytes.substr(i, 1), out)) out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    if (i + 1 == bytes.size()) {
      // Codes have at most two bytes, so a lone lead byte is the most that is ever held back.
      if (!last) return 1;
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // A byte that cannot follow a lead byte is not taken with it: it starts the next character.
    if (!IsTrailByte936(static_cast<uint8_t>(bytes[i + 1]))) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // The trail byte is in range here, so a pair the system does not know is consumed whole and
    // gives one replacement character, not two.
    if (!DecodeCharacter936(bytes.substr(i, 2), out)) out.push_back(kReplacementCharacter);
    i += 2;
  }
  return 0;
}

// The bytes at the end of `bytes` that start a UTF-8 sequence not yet complete.
size_t IncompleteUtf8Tail(std::string_view bytes) {
  // Steps back over continuation bytes to the byte that starts the sequence. For a tail E4 BD, BD
  // is skipped and E4 announces 3 bytes with only 2 present, so 2 are held; with a third byte
  // there, 3 is not more than 3 and nothing is held. Three bytes suffice, since a sequence of four
  // lacking its end has at most three.
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<uint8_t>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// Returns how many bytes at the end were not decoded: an odd byte, a lead surrogate, or both, so
// up to 3. With `last` it returns 0.
size_t DecodeUtf16(std::string_view bytes, bool bigEndian, bool last, std::u16string& out) {
  const size_t units = bytes.size() / 2;
  std::u16string text(units, u'\0');
  for (size_t i = 0; i < units; ++i) {
    const auto first = static_cast<uint8_t>(bytes[2 * i]);
    const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  size_t held = bytes.size() % 2;
  // A lead surrogate whose partner may come with the next piece.
  if (!last && !text.empty() && IsLeadSurrogate(text.back())) {
    // The surrogate's two bytes lie just before any odd byte, so the held bytes are still one
    // unbroken tail of the input.
    text.pop_back();
    held += 2;
  }
  // Nothing can complete an odd byte now, so it counts as one damaged character.
  if (last && held > 0) {
    text.push_back(kReplacementCharacter);
    held = 0;
  }
  // Surrogate pairs are copied whole; a surrogate without its partner, a lead at the very end of
  // the last piece included, is replaced.
  for (size_t i = 0; i < text.size();) {
    const size_t at = i;
    const char32_t c = NextCodePoint(text, i);
    if (IsSurrogate(c))
      out.push_back(kReplacementCharacter);
    else
      out.append(text, at, i - at);
  }
  return held;
}

void AppendUtf16As(std::u16string_view text, bool bigEndian, std::string& out) {
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
}

// Code page 936 bytes of `text`; with `exactly`, nothing when a character has no exact form.
std::optional<std::string> Encode936(std::u16string_view text, bool exactly) {
  if (text.empty()) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  // Without this flag the system may put a similar character in place of a missing one and not
  // report it through `usedDefault`, so an inexact result would pass as exact.
  const DWORD flags = exactly ? WC_NO_BEST_FIT_CHARS : 0;
  // The first call only measures; the second fills a buffer of that size.
  const int needed =
      WideCharToMultiByte(kCodePage936, flags, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return exactly ? std::nullopt : std::optional<std::string>(std::string());
  std::string out(static_cast<size_t>(needed), '\0');
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(kCodePage936, flags, wide, length, out.data(), needed, nullptr,
                      exactly ? &usedDefault : nullptr);
  if (usedDefault) return std::nullopt;
  return out;
}

}  // namespace

struct CodePageConverter::State {
  Form form;
  std::string heldOver;  // the start of a character cut at the end of the last piece
};

CodePageConverter::CodePageConverter(const char* codePageName)
    : state_(new State{FormNamed(codePageName), {}}) {}

CodePageConverter::~CodePageConverter() { delete state_; }

void CodePageConverter::DecodePiece(std::string_view bytes, bool last, std::u16string& out) {
  std::string joined = std::move(state_->heldOver);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  state_->heldOver.clear();
  joined.append(bytes);
  size_t held = 0;
  switch (state_->form) {
    case Form::CodePage936:
      held = Decode936(joined, last, out);
      break;
    case Form::Utf8:
      held = last ? 0 : IncompleteUtf8Tail(joined);
      AppendUtf8AsUtf16(std::string_view(joined).substr(0, joined.size() - held), out);
      break;
    case Form::Utf16LE:
    case Form::Utf16BE:
      held = DecodeUtf16(joined, state_->form == Form::Utf16BE, last, out);
      break;
  }
  // Each decoder reports its undecoded bytes as a count from the end of `joined`, so the tail can
  // be cut off the same way for every form.
  state_->heldOver.assign(joined, joined.size() - held, held);
}

// Takes `bytes` as a complete text. Bytes held from earlier pieces are dropped, so calling this in
// the middle of a run of pieces loses them.
std::u16string CodePageConverter::Decode(std::string_view bytes) {
  state_->heldOver.clear();
  std::u16string out;
  DecodePiece(bytes, true, out);
  return out;
}

std::string CodePageConverter::Encode(std::u16string_view text) {
  std::string out;
  switch (state_->form) {
    case Form::CodePage936:
      // Without `exactly` Encode936 always returns a value, so the dereference holds.
      return *Encode936(text, false);
    case Form::Utf8:
      return Utf16ToUtf8(text);
    case Form::Utf16LE:
    case Form::Utf16BE:
      AppendUtf16As(text, state_->form == Form::Utf16BE, out);
      return out;
  }
  return out;
}

std::optional<std::string> CodePageConverter::EncodeExactly(std::u16string_view text) {
  if (state_->form == Form::CodePage936) return Encode936(text, true);
  // The Unicode forms can express everything but a surrogate without its partner, so that is all
  // that needs checking before the ordinary Encode.
  for (size_t i = 0; i < text.size();)
    if (IsSurrogate(NextCodePoint(text, i))) return std::nullopt;
  return Encode(text);
}

}  // namespace quillane
