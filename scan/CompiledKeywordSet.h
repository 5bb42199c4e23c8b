#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ContainsMatcher.h"
#include "ContainsPattern.h"
#include "KeywordTexts.h"

namespace quillane {

// The signature list compiled for a fast keyword test with the answers of ContainsAnyKeyword.
// One Aho-Corasick pass over the lower-cased text finds the plain keywords and every plain run
// of the wildcard keywords ('?' and '*' cut a keyword into runs). A wildcard keyword is tried
// only when its longest run occurred (always, when it has none), and then its segments are
// placed from the places where their runs occurred, without searching the text again (when
// runs end too often to note them all, a ContainsMatcher searches instead). A text that begins
// like the one before (files of one folder) resumes the pass where the two part.
//
// The compiled tables never change once built; copies share them, and each copy has working
// buffers of its own, so one object serves one thread and a copy per thread costs next to
// nothing. A copy may be made while the original is in use on another thread.
class CompiledKeywordSet {
 public:
  explicit CompiledKeywordSet(std::span<const std::u16string> keywords);
  explicit CompiledKeywordSet(const KeywordTexts& keywords);
  CompiledKeywordSet(const CompiledKeywordSet& other);
  CompiledKeywordSet& operator=(const CompiledKeywordSet&) = delete;
  ~CompiledKeywordSet();

  // The list position of the first keyword that ContainsAnyKeyword would accept for
  // `foldedPath`, none when it would answer false.
  std::optional<size_t> FirstMatch(std::u16string_view foldedPath);

  // Bytes the compiled tables hold, working buffers of FirstMatch left out. Grows with the
  // list's length, by a constant factor. Copies share these bytes.
  size_t FootprintBytes() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Tables;  // the compiled list, shared by copies
  struct Builder;
  template <typename List>
  void Compile(const List& keywords);

  // Where a run ended in the text: the last unit's index.
  struct Occurrence {
    uint32_t group;
    uint32_t end;
    friend bool operator<(const Occurrence& a, const Occurrence& b) {
      return a.group != b.group ? a.group < b.group : a.end < b.end;
    }
  };

  void StartWorking();
  void NoteRuns(uint32_t group, size_t end, size_t occurrenceBudget);
  void SortRuns();
  bool Matches(uint32_t wildcard, std::u16string_view text) const;
  size_t FindSegment(uint32_t wildcard, const PatternSegment& segment, std::u16string_view text,
                     size_t from) const;

  std::shared_ptr<const Tables> tables_;

  // Where the pass stood before each unit of the last text.
  struct Progress {
    uint32_t state;
    uint32_t best;         // least list position of a plain keyword found so far
    uint32_t candidates;   // how many wildcard keywords had been found
    uint32_t occurrences;  // how many runs had been noted; none once past the budget
  };

  // Working state of FirstMatch, kept to avoid allocating per call.
  std::u16string lowered_;               // the last text, lower-cased
  std::u16string previousFolded_;        // the last text as given
  std::vector<Progress> progress_;       // for the last text: one per unit and one at the end
  std::vector<uint32_t> candidates_;     // wildcard keywords whose longest run was found, as found
  std::vector<uint32_t> ordered_;        // the ones to try, in list order
  std::vector<uint32_t> seenStamp_;      // per wildcard keyword: the call that last took it
  std::vector<Occurrence> occurrences_;  // in text order
  std::vector<Occurrence> byRun_;        // the same by group, then place
  std::vector<uint32_t> runEnds_;        // the places of byRun_
  bool overBudget_ = false;              // occurrences_ is incomplete
  uint32_t call_ = 0;
};

}  // namespace quillane
