// The keyword test: the wildcard matcher and ContainsAnyKeyword.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillane {

// Whether pattern[p..] matches the whole of text[t..]: '*' takes any run, '?' one unit,
// except that at the end of the text a rest of two or more stars does not match (a lone
// '*' does). Iterative, for any length. A pattern that begins and ends with '*' is decided
// without going back, one pass over the text per plain run (see ContainsMatcher); others in
// time bounded by text x pattern length.
bool WildcardMatch(std::u16string_view text, size_t t, std::u16string_view pattern, size_t p);

// WildcardMatch from the start of both.
bool MatchesPattern(std::u16string_view text, std::u16string_view pattern);

// True when some keyword, lower-cased, matches the lower-cased text as the pattern
// "*keyword*". Keywords are tried in order; `processMessages` runs after each one that does
// not match. The caller passes a list that cannot change during the call.
bool ContainsAnyKeyword(std::u16string_view text, std::span<const std::u16string> keywords,
                        const std::function<void()>& processMessages = {});

}  // namespace quillane
