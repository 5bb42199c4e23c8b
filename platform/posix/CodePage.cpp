/*
 * Wraps one ICU converter, opened by name and owned until destruction, for both directions. The
 * converter carries state between calls: a character split across two `DecodePiece` calls is
 * completed by the second, so pieces must come in order and end with `last`. Since that state is
 * shared, one object cannot serve two interleaved texts.
 */
#include "CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <iterator>
#include <stdexcept>

namespace quillane {
namespace {

constexpr size_t kMaxBytesPerUnit = 4;  // no code page needs more bytes for one UTF-16 unit

}  // namespace

struct CodePageConverter::State {
  UConverter* converter;
};

CodePageConverter::CodePageConverter(const char* codePageName) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(codePageName, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("unknown code page ") + codePageName);
  state_ = new State{converter};
}

CodePageConverter::~CodePageConverter() {
  ucnv_close(state_->converter);
  delete state_;
}

void CodePageConverter::DecodePiece(std::string_view bytes, bool last, std::u16string& out) {
  const char* source = bytes.data();
  const char* const sourceEnd = bytes.data() + bytes.size();
  // Through a buffer of fixed size, appended as it fills: `out` grows only by what is decoded,
  // and nothing is written twice.
  UChar buffer[4096];
  // Starts as an overflow so that the loop runs once even for empty input, where a last piece may
  // still have to flush a character left incomplete. ICU advances `source`, so each further round
  // resumes where the full buffer stopped it.
  UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
  while (status == U_BUFFER_OVERFLOW_ERROR) {
    UChar* target = buffer;
    status = U_ZERO_ERROR;
    ucnv_toUnicode(state_->converter, &target, buffer + std::size(buffer), &source, sourceEnd,
                   nullptr, last, &status);
    out.append(buffer, static_cast<size_t>(target - buffer));
  }
  if (last) ucnv_resetToUnicode(state_->converter);
}

std::u16string CodePageConverter::Decode(std::string_view bytes) {
  // Drops whatever an unfinished series of pieces left behind.
  ucnv_resetToUnicode(state_->converter);
  std::u16string out;
  DecodePiece(bytes, true, out);
  return out;
}

std::string CodePageConverter::Encode(std::u16string_view text) {
  std::string out(text.size() * kMaxBytesPerUnit, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_fromUChars(state_->converter, out.data(), static_cast<int32_t>(out.size()), text.data(),
                      static_cast<int32_t>(text.size()), &status);
  // Output that exactly fills the buffer leaves no room for a terminator, which is only a warning
  // and passes U_SUCCESS; a failure gives an empty string.
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
  return out;
}

std::optional<std::string> CodePageConverter::EncodeExactly(std::u16string_view text) {
  UConverterFromUCallback oldAction = nullptr;
  const void* oldContext = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  // With the stop callback, a character the code page lacks fails the conversion instead of being
  // substituted.
  ucnv_setFromUCallBack(state_->converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, &oldAction,
                        &oldContext, &status);
  std::string out(text.size() * kMaxBytesPerUnit, '\0');
  const int32_t written =
      ucnv_fromUChars(state_->converter, out.data(), static_cast<int32_t>(out.size()), text.data(),
                      static_cast<int32_t>(text.size()), &status);
  // A fresh status, because ICU calls do nothing when handed a failed one, and the stop callback
  // would then stay in place for later `Encode` calls.
  UErrorCode restoreStatus = U_ZERO_ERROR;
  ucnv_setFromUCallBack(state_->converter, oldAction, oldContext, nullptr, nullptr, &restoreStatus);
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<size_t>(written));
  return out;
}

}  // namespace quillane
