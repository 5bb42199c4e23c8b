#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ContainsMatcher.h"

namespace quillane {

// The signature list compiled for a fast keyword test with the answers of ContainsAnyKeyword.
// Plain keywords are found together in one Aho-Corasick pass over the lower-cased text;
// keywords with '*' or '?' are decided by a ContainsMatcher, only when their longest plain run
// occurs in the text (or always, when they have none). A text that begins like the one before
// (files of one folder) resumes the pass where the two part. Holds working buffers, so one
// object serves one thread.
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
    uint32_t position;       // in the list
    std::u16string pattern;  // "*keyword*", lower-cased, as ContainsAnyKeyword builds it
  };

  // Wildcard keywords whose plain run ends at one node, and the next such group along the
  // failure links.
  struct FactorGroup {
    uint32_t first;  // factorKeywords_[first, first + count)
    uint32_t count;
    uint32_t next;
  };

  struct TrieEntry;  // a text to put in the tree and what ends with it
  void BuildTrie(std::u16string_view texts, std::vector<TrieEntry>& entries);
  void LinkFailures();
  uint32_t Step(uint32_t state, char16_t unit) const;
  void AddCandidates(uint32_t state);

  // The keyword tree, flat, in breadth-first order: a node's children are the consecutive nodes
  // [firstChild_[n], firstChild_[n + 1]), sorted by the unit on their edge, unit_[child].
  std::vector<uint32_t> firstChild_;    // one more than there are nodes
  std::vector<char16_t> unit_;
  std::vector<uint32_t> fail_;
  std::vector<uint32_t> firstLiteral_;  // least list position of a plain keyword ending here or
                                        // in any suffix of this node's text
  std::vector<uint32_t> factorGroup_;   // the group of this node or its nearest suffix node
  std::vector<FactorGroup> factorGroups_;
  std::vector<uint32_t> factorKeywords_;  // indices into wildcards_
  std::vector<uint32_t> rootNext_;  // the root's transitions for every unit, the busiest state

  std::vector<WildcardKeyword> wildcards_;  // in list order
  std::vector<uint32_t> alwaysTried_;       // wildcard keywords without a plain run, in order

  // Where the pass stood before each unit of the last text.
  struct Progress {
    uint32_t state;
    uint32_t best;        // least list position of a plain keyword found so far
    uint32_t candidates;  // how many wildcard keywords had been found
  };

  // Working state of FirstMatch, kept to avoid allocating per call.
  ContainsMatcher matcher_;
  std::u16string lowered_;
  std::u16string previous_;           // the last text, lower-cased
  std::vector<Progress> progress_;    // for the last text: one per unit and one at the end
  std::vector<uint32_t> candidates_;  // wildcard keywords whose plain run was found, as found
  std::vector<uint32_t> ordered_;     // the ones to try, in list order
  std::vector<uint32_t> seenStamp_;   // per wildcard keyword: the call that last took it
  uint32_t call_ = 0;
};

}  // namespace quillane
