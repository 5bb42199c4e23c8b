#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// The signature list compiled for a fast keyword test with the answers of ContainsAnyKeyword.
// Plain keywords are found together in one Aho-Corasick pass over the lower-cased text;
// keywords with '*' or '?' are tried with MatchesPattern, only when their longest plain run
// occurs in the text (or always, when they have none). A text that begins like the one before
// (files of one folder) resumes the pass where the two part. Holds working buffers, so one
// object serves one thread.
class CompiledKeywordSet {
 public:
  explicit CompiledKeywordSet(std::span<const std::u16string> keywords);

  // The list position of the first keyword that ContainsAnyKeyword would accept for
  // `foldedPath`, none when it would answer false.
  std::optional<size_t> FirstMatch(std::u16string_view foldedPath);

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  struct Node {
    uint32_t firstEdge = 0;  // children: edgeUnits_/edgeTargets_[firstEdge, firstEdge+edgeCount)
    uint32_t edgeCount = 0;
    uint32_t fail = 0;
    uint32_t firstLiteral = kNone;  // least list position of a plain keyword ending here or in
                                    // any suffix of this node's text
    uint32_t firstFactor = 0;       // wildcard keywords whose plain run ends exactly here:
    uint32_t factorCount = 0;       // factorKeywords_[firstFactor, firstFactor+factorCount)
    uint32_t factorLink = kNone;    // nearest proper suffix node with wildcard keywords
  };

  struct WildcardKeyword {
    uint32_t position;       // in the list
    std::u16string pattern;  // "*keyword*", lower-cased, as ContainsAnyKeyword builds it
  };

  void LinkFailures();
  uint32_t Step(uint32_t state, char16_t unit) const;
  void AddCandidates(uint32_t state);

  std::vector<Node> nodes_;
  std::vector<uint32_t> rootNext_;  // the root's transitions for every unit, the busiest state
  std::vector<char16_t> edgeUnits_;
  std::vector<uint32_t> edgeTargets_;
  std::vector<uint32_t> factorKeywords_;  // indices into wildcards_

  std::vector<WildcardKeyword> wildcards_;  // in list order
  std::vector<uint32_t> alwaysTried_;       // wildcard keywords without a plain run, in order

  // Where the pass stood before each unit of the last text.
  struct Progress {
    uint32_t state;
    uint32_t best;        // least list position of a plain keyword found so far
    uint32_t candidates;  // how many wildcard keywords had been found
  };

  // Working state of FirstMatch, kept to avoid allocating per call.
  std::u16string lowered_;
  std::u16string previous_;           // the last text, lower-cased
  std::vector<Progress> progress_;    // for the last text: one per unit and one at the end
  std::vector<uint32_t> candidates_;  // wildcard keywords whose plain run was found, as found
  std::vector<uint32_t> ordered_;     // the ones to try, in list order
  std::vector<uint32_t> seenStamp_;   // per wildcard keyword: the call that last took it
  uint32_t call_ = 0;
};

}  // namespace quillane
