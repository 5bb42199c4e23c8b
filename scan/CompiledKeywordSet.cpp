#include "CompiledKeywordSet.h"

#include <algorithm>
#include <map>

#include "CaseMapping.h"
#include "Unit_Tolvane_StringSearch.h"

namespace quillane {
namespace {

constexpr bool IsWildcard(char16_t unit) { return unit == u'*' || unit == u'?'; }

// The longest run of a pattern without wildcards: every match holds it unbroken.
std::u16string_view LongestPlainRun(std::u16string_view pattern) {
  std::u16string_view longest;
  size_t start = 0;
  while (start < pattern.size()) {
    size_t end = start;
    while (end < pattern.size() && !IsWildcard(pattern[end])) ++end;
    if (end - start > longest.size()) longest = pattern.substr(start, end - start);
    start = end + 1;
  }
  return longest;
}

// The keyword tree while it is being built; node 0 is the root.
struct DraftNode {
  std::map<char16_t, uint32_t> children;
  uint32_t literal = UINT32_MAX;
  std::vector<uint32_t> factors;
};

uint32_t Insert(std::vector<DraftNode>& draft, std::u16string_view text) {
  uint32_t node = 0;
  for (const char16_t unit : text) {
    const auto [it, added] = draft[node].children.try_emplace(unit, draft.size());
    if (added) draft.emplace_back();
    node = it->second;
  }
  return node;
}

}  // namespace

CompiledKeywordSet::CompiledKeywordSet(std::span<const std::u16string> keywords) {
  std::vector<DraftNode> draft(1);
  for (size_t position = 0; position < keywords.size(); ++position) {
    std::u16string pattern = u"*" + keywords[position] + u"*";
    LowerCaseInPlace(pattern);
    const std::u16string_view inner = std::u16string_view(pattern).substr(1, pattern.size() - 2);
    const auto index = static_cast<uint32_t>(position);
    if (!inner.empty() && std::none_of(inner.begin(), inner.end(), IsWildcard)) {
      uint32_t& literal = draft[Insert(draft, inner)].literal;
      literal = std::min(literal, index);
      continue;
    }
    const auto wildcard = static_cast<uint32_t>(wildcards_.size());
    const std::u16string_view run = LongestPlainRun(inner);
    if (run.empty())
      alwaysTried_.push_back(wildcard);
    else
      draft[Insert(draft, run)].factors.push_back(wildcard);
    wildcards_.push_back({index, std::move(pattern)});
  }

  // Flatten the tree: children of each node side by side, sorted by unit.
  nodes_.resize(draft.size());
  for (size_t i = 0; i < draft.size(); ++i) {
    Node& node = nodes_[i];
    node.firstEdge = static_cast<uint32_t>(edgeUnits_.size());
    node.edgeCount = static_cast<uint32_t>(draft[i].children.size());
    for (const auto& [unit, child] : draft[i].children) {
      edgeUnits_.push_back(unit);
      edgeTargets_.push_back(child);
    }
    node.firstLiteral = draft[i].literal;
    node.firstFactor = static_cast<uint32_t>(factorKeywords_.size());
    node.factorCount = static_cast<uint32_t>(draft[i].factors.size());
    factorKeywords_.insert(factorKeywords_.end(), draft[i].factors.begin(), draft[i].factors.end());
  }
  rootNext_.assign(0x10000, 0);
  for (const auto& [unit, child] : draft[0].children) rootNext_[unit] = child;
  LinkFailures();
  seenStamp_.assign(wildcards_.size(), 0);
  progress_.push_back({0, kNone, 0});
}

// Failure links breadth first, so every link a node needs is known before the node.
void CompiledKeywordSet::LinkFailures() {
  std::vector<uint32_t> queue;
  queue.reserve(nodes_.size());
  for (uint32_t e = 0; e < nodes_[0].edgeCount; ++e) queue.push_back(edgeTargets_[e]);
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint32_t parent = queue[head];
    Node& p = nodes_[parent];
    const Node& fallback = nodes_[p.fail];
    p.firstLiteral = std::min(p.firstLiteral, fallback.firstLiteral);
    p.factorLink = fallback.factorCount > 0 ? p.fail : fallback.factorLink;
    for (uint32_t e = p.firstEdge; e < p.firstEdge + p.edgeCount; ++e) {
      const uint32_t child = edgeTargets_[e];
      nodes_[child].fail = Step(p.fail, edgeUnits_[e]);
      queue.push_back(child);
    }
  }
}

uint32_t CompiledKeywordSet::Step(uint32_t state, char16_t unit) const {
  while (state != 0) {
    const Node& node = nodes_[state];
    const auto begin = edgeUnits_.begin() + node.firstEdge;
    const auto end = begin + node.edgeCount;
    const auto found = std::lower_bound(begin, end, unit);
    if (found != end && *found == unit) return edgeTargets_[found - edgeUnits_.begin()];
    state = node.fail;
  }
  return rootNext_[unit];
}

void CompiledKeywordSet::AddCandidates(uint32_t state) {
  for (uint32_t s = nodes_[state].factorCount > 0 ? state : nodes_[state].factorLink; s != kNone;
       s = nodes_[s].factorLink) {
    const Node& node = nodes_[s];
    for (uint32_t f = node.firstFactor; f < node.firstFactor + node.factorCount; ++f) {
      const uint32_t wildcard = factorKeywords_[f];
      if (seenStamp_[wildcard] == call_) continue;
      seenStamp_[wildcard] = call_;
      candidates_.push_back(wildcard);
    }
  }
}

std::optional<size_t> CompiledKeywordSet::FirstMatch(std::u16string_view foldedPath) {
  lowered_.assign(foldedPath);
  LowerCaseInPlace(lowered_);
  if (++call_ == 0) {  // the stamps wrapped: forget them all
    std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
    call_ = 1;
  }

  // Resume after the beginning this text shares with the last one.
  const size_t shared = static_cast<size_t>(
      std::mismatch(lowered_.begin(), lowered_.end(), previous_.begin(), previous_.end()).first -
      lowered_.begin());
  progress_.resize(std::max(progress_.size(), lowered_.size() + 1));
  Progress at = progress_[shared];
  candidates_.resize(at.candidates);
  for (const uint32_t wildcard : candidates_) seenStamp_[wildcard] = call_;

  for (size_t i = shared; i < lowered_.size(); ++i) {
    at.state = Step(at.state, lowered_[i]);
    const Node& node = nodes_[at.state];
    at.best = std::min(at.best, node.firstLiteral);
    if (node.factorCount > 0 || node.factorLink != kNone) AddCandidates(at.state);
    at.candidates = static_cast<uint32_t>(candidates_.size());
    progress_[i + 1] = at;
  }
  std::swap(lowered_, previous_);
  const std::u16string& text = previous_;

  // Wildcard keywords before the first plain hit, in list order: found ones and the
  // always-tried ones.
  ordered_.assign(candidates_.begin(), candidates_.end());
  ordered_.insert(ordered_.end(), alwaysTried_.begin(), alwaysTried_.end());
  std::sort(ordered_.begin(), ordered_.end());
  for (const uint32_t wildcard : ordered_) {
    const WildcardKeyword& keyword = wildcards_[wildcard];
    if (keyword.position >= at.best) break;
    if (MatchesPattern(text, keyword.pattern)) return keyword.position;
  }
  if (at.best == kNone) return std::nullopt;
  return at.best;
}

}  // namespace quillane
