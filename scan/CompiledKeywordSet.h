#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ContainsMatcher.h"
#include "ContainsPattern.h"

namespace quillane {

// The signature list compiled for a fast keyword test with the answers of ContainsAnyKeyword.
// One Aho-Corasick pass over the lower-cased text finds the plain keywords and every plain run
// of the wildcard keywords ('?' and '*' cut a keyword into runs). A wildcard keyword is tried
// only when its longest run occurred (always, when it has none), and then its segments are
// placed from the places where their runs occurred, without searching the text again (when
// runs end too often to note them all, a ContainsMatcher searches instead). A text that begins
// like the one before (files of one folder) resumes the pass where the two part. Holds working
// buffers, so one object serves one thread.
class CompiledKeywordSet {
 public:
  explicit CompiledKeywordSet(std::span<const std::u16string> keywords);

  // The list position of the first keyword that ContainsAnyKeyword would accept for
  // `foldedPath`, none when it would answer false.
  std::optional<size_t> FirstMatch(std::u16string_view foldedPath);

  // Bytes the compiled tables hold, working buffers of FirstMatch left out. Grows with the
  // list's length, by a constant factor.
  size_t FootprintBytes() const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct WildcardKeyword {
    uint32_t position;      // in the list
    uint32_t firstSegment;  // segments_[firstSegment, firstSegment + segmentCount)
    uint32_t segmentCount;
    uint32_t unitsNeeded;    // the shortest text it can match
    bool unitAfter;          // see ContainsPattern
    std::u16string pattern;  // "*keyword*", lower-cased, as ContainsAnyKeyword builds it
  };

  // A node where a run of a wildcard keyword ends: the keywords whose longest run it is, and
  // the group of the nearest suffix node that is a run too.
  struct RunGroup {
    uint32_t firstAnchored;  // anchoredKeywords_[firstAnchored, firstAnchored + anchoredCount)
    uint32_t anchoredCount;
    uint32_t next;
  };

  // Where a run ended in the text: the last unit's index.
  struct Occurrence {
    uint32_t group;
    uint32_t end;
    friend bool operator<(const Occurrence& a, const Occurrence& b) {
      return a.group != b.group ? a.group < b.group : a.end < b.end;
    }
  };

  struct TrieEntry;  // a text to put in the tree and what ends with it
  void BuildTrie(std::u16string_view texts, std::vector<TrieEntry>& entries);
  void LinkFailures();
  uint32_t Step(uint32_t state, char16_t unit) const;
  void NoteRuns(uint32_t state, size_t end, size_t occurrenceBudget);
  void SortRuns();
  bool Matches(const WildcardKeyword& keyword, std::u16string_view text) const;
  size_t FindSegment(const WildcardKeyword& keyword, const PatternSegment& segment,
                     std::u16string_view text, size_t from) const;

  // The keyword tree, flat, in breadth-first order: a node's children are the consecutive nodes
  // [firstChild_[n], firstChild_[n + 1]), sorted by the unit on their edge, unit_[child].
  std::vector<uint32_t> firstChild_;  // one more than there are nodes
  std::vector<char16_t> unit_;
  std::vector<uint32_t> fail_;
  std::vector<uint32_t> firstLiteral_;  // least list position of a plain keyword ending here or
                                        // in any suffix of this node's text
  std::vector<uint32_t> runGroup_;      // the group of this node or its nearest suffix node
  std::vector<RunGroup> runGroups_;
  std::vector<uint32_t> anchoredKeywords_;  // indices into wildcards_
  std::vector<uint32_t> rootNext_;  // the root's transitions for every unit, the busiest state

  std::vector<WildcardKeyword> wildcards_;  // in list order
  std::vector<PatternSegment> segments_;    // of all wildcard keywords
  std::vector<uint32_t> segmentRun_;        // per segment: its run's group, none if all '?'
  std::vector<uint32_t> alwaysTried_;       // wildcard keywords without a plain run, in order

  // Where the pass stood before each unit of the last text.
  struct Progress {
    uint32_t state;
    uint32_t best;         // least list position of a plain keyword found so far
    uint32_t candidates;   // how many wildcard keywords had been found
    uint32_t occurrences;  // how many runs had been noted; none once past the budget
  };

  // Working state of FirstMatch, kept to avoid allocating per call.
  std::u16string lowered_;         // the last text, lower-cased
  std::u16string previousFolded_;  // the last text as given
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
