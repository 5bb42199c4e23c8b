#include "CompiledKeywordSet.h"

#include <algorithm>
#include <deque>
#include <tuple>

#include "CaseMapping.h"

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

template <typename T>
size_t HeldBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

}  // namespace

struct CompiledKeywordSet::TrieEntry {
  size_t offset;     // of the text, in the buffer of all texts
  uint32_t length;
  uint32_t keyword;  // list position of a plain keyword, or index into wildcards_
  bool factor;       // the text is the plain run of a wildcard keyword
};

CompiledKeywordSet::CompiledKeywordSet(std::span<const std::u16string> keywords) {
  std::u16string texts;  // every text of the tree, one after the other
  std::vector<TrieEntry> entries;
  for (size_t position = 0; position < keywords.size(); ++position) {
    std::u16string pattern = u"*" + keywords[position] + u"*";
    LowerCaseInPlace(pattern);
    const std::u16string_view inner = std::u16string_view(pattern).substr(1, pattern.size() - 2);
    const auto index = static_cast<uint32_t>(position);
    if (!inner.empty() && std::none_of(inner.begin(), inner.end(), IsWildcard)) {
      entries.push_back({texts.size(), static_cast<uint32_t>(inner.size()), index, false});
      texts += inner;
      continue;
    }
    const auto wildcard = static_cast<uint32_t>(wildcards_.size());
    const std::u16string_view run = LongestPlainRun(inner);
    if (run.empty()) {
      alwaysTried_.push_back(wildcard);
    } else {
      entries.push_back({texts.size(), static_cast<uint32_t>(run.size()), wildcard, true});
      texts += run;
    }
    wildcards_.push_back({index, std::move(pattern)});
  }
  BuildTrie(texts, entries);
  LinkFailures();
  seenStamp_.assign(wildcards_.size(), 0);
  progress_.push_back({0, kNone, 0});
}

// Breadth first from the sorted texts: the texts below a node are a stretch of the sorted
// list, and its children split that stretch by the unit at the node's depth. No per-node
// containers, and every node's children come out side by side and in order.
void CompiledKeywordSet::BuildTrie(std::u16string_view texts, std::vector<TrieEntry>& entries) {
  const auto text = [texts](const TrieEntry& e) { return texts.substr(e.offset, e.length); };
  std::sort(entries.begin(), entries.end(), [&](const TrieEntry& a, const TrieEntry& b) {
    return std::make_tuple(text(a), a.factor, a.keyword) <
           std::make_tuple(text(b), b.factor, b.keyword);
  });
  size_t mostNodes = 1;
  for (const TrieEntry& e : entries) mostNodes += e.length;
  firstChild_.reserve(mostNodes + 1);
  unit_.reserve(mostNodes);
  firstLiteral_.reserve(mostNodes);
  factorGroup_.reserve(mostNodes);

  const auto addNode = [this](char16_t unit) {
    unit_.push_back(unit);
    firstLiteral_.push_back(kNone);
    factorGroup_.push_back(kNone);
  };
  struct Stretch {
    size_t begin;
    size_t end;
    uint32_t depth;
  };
  std::deque<Stretch> waiting{{0, entries.size(), 0}};  // nodes made but not yet expanded
  addNode(0);
  for (uint32_t node = 0; !waiting.empty(); ++node) {
    auto [begin, end, depth] = waiting.front();
    waiting.pop_front();
    // Texts that end at this node sort before the longer ones.
    const auto groupStart = static_cast<uint32_t>(factorKeywords_.size());
    for (; begin < end && entries[begin].length == depth; ++begin) {
      if (entries[begin].factor)
        factorKeywords_.push_back(entries[begin].keyword);
      else
        firstLiteral_[node] = std::min(firstLiteral_[node], entries[begin].keyword);
    }
    if (const auto count = static_cast<uint32_t>(factorKeywords_.size()) - groupStart; count > 0) {
      factorGroup_[node] = static_cast<uint32_t>(factorGroups_.size());
      factorGroups_.push_back({groupStart, count, kNone});
    }
    firstChild_.push_back(static_cast<uint32_t>(unit_.size()));
    while (begin < end) {
      const char16_t unit = texts[entries[begin].offset + depth];
      size_t next = begin + 1;
      while (next < end && texts[entries[next].offset + depth] == unit) ++next;
      addNode(unit);
      waiting.push_back({begin, next, depth + 1});
      begin = next;
    }
  }
  firstChild_.push_back(static_cast<uint32_t>(unit_.size()));

  rootNext_.assign(0x10000, 0);
  for (uint32_t child = firstChild_[0]; child < firstChild_[1]; ++child)
    rootNext_[unit_[child]] = child;
}

// Breadth-first order puts every node after the nodes its failure link can reach, so one
// pass in order links them all and then gathers what each suffix node reports.
void CompiledKeywordSet::LinkFailures() {
  const auto nodeCount = static_cast<uint32_t>(unit_.size());
  fail_.assign(nodeCount, 0);
  for (uint32_t parent = 1; parent < nodeCount; ++parent)
    for (uint32_t child = firstChild_[parent]; child < firstChild_[parent + 1]; ++child)
      fail_[child] = Step(fail_[parent], unit_[child]);
  for (uint32_t node = 1; node < nodeCount; ++node) {
    const uint32_t fallback = fail_[node];
    firstLiteral_[node] = std::min(firstLiteral_[node], firstLiteral_[fallback]);
    if (factorGroup_[node] == kNone)
      factorGroup_[node] = factorGroup_[fallback];
    else
      factorGroups_[factorGroup_[node]].next = factorGroup_[fallback];
  }
}

uint32_t CompiledKeywordSet::Step(uint32_t state, char16_t unit) const {
  while (state != 0) {
    const auto begin = unit_.begin() + firstChild_[state];
    const auto end = unit_.begin() + firstChild_[state + 1];
    const auto found = std::lower_bound(begin, end, unit);
    if (found != end && *found == unit) return static_cast<uint32_t>(found - unit_.begin());
    state = fail_[state];
  }
  return rootNext_[unit];
}

void CompiledKeywordSet::AddCandidates(uint32_t state) {
  for (uint32_t g = factorGroup_[state]; g != kNone; g = factorGroups_[g].next) {
    const FactorGroup& group = factorGroups_[g];
    for (uint32_t f = group.first; f < group.first + group.count; ++f) {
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
    at.best = std::min(at.best, firstLiteral_[at.state]);
    if (factorGroup_[at.state] != kNone) AddCandidates(at.state);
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
    if (matcher_.Matches(text, keyword.pattern)) return keyword.position;
  }
  if (at.best == kNone) return std::nullopt;
  return at.best;
}

size_t CompiledKeywordSet::FootprintBytes() const {
  size_t bytes = HeldBytes(firstChild_) + HeldBytes(unit_) + HeldBytes(fail_) +
                 HeldBytes(firstLiteral_) + HeldBytes(factorGroup_) + HeldBytes(factorGroups_) +
                 HeldBytes(factorKeywords_) + HeldBytes(rootNext_) + HeldBytes(wildcards_) +
                 HeldBytes(alwaysTried_) + HeldBytes(seenStamp_);
  for (const WildcardKeyword& keyword : wildcards_)
    if (keyword.pattern.capacity() > std::u16string().capacity())
      bytes += (keyword.pattern.capacity() + 1) * sizeof(char16_t);
  return bytes;
}

}  // namespace quillane
