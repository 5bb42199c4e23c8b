/*
 * Hands out the pass phrase compiled in through QUILLANE_DATABASE_PASS_PHRASE.
 */
#include "DatabasePassPhraseValue.h"
#include "SignatureFile.h"

namespace quillane {

std::u16string_view DatabasePassPhrase() { return QUILLANE_DATABASE_PASS_PHRASE; }

}  // namespace quillane
