#include "CompiledKeywordSet.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <tuple>

#include "CaseMapping.h"
#include "ContainsPattern.h"
#include "Utf16Units.h"

namespace quillane {
namespace {

// How many units the two texts share from their start, compared four units at a time: the
// paths of one folder share most of their length.
size_t CommonPrefixLength(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

constexpr bool IsWildcard(char16_t unit) { return unit == u'*' || unit == u'?'; }

template <typename T>
size_t HeldBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

}  // namespace

struct CompiledKeywordSet::TrieEntry {
  size_t offset;  // of the text, in the buffer of all texts
  uint32_t length;
  bool literal;       // a plain keyword, else the run of a segment
  uint32_t id;        // list position of the plain keyword, or index into segments_
  uint32_t anchored;  // the wildcard keyword whose longest run this is, if any
};

CompiledKeywordSet::CompiledKeywordSet(std::span<const std::u16string> keywords) {
  std::u16string texts;  // every text of the tree, one after the other
  std::vector<TrieEntry> entries;
  ContainsPattern split;
  for (size_t position = 0; position < keywords.size(); ++position) {
    std::u16string pattern = u"*" + keywords[position] + u"*";
    LowerCaseInPlace(pattern);
    const std::u16string_view inner = std::u16string_view(pattern).substr(1, pattern.size() - 2);
    const auto index = static_cast<uint32_t>(position);
    if (!inner.empty() && std::none_of(inner.begin(), inner.end(), IsWildcard)) {
      entries.push_back({texts.size(), static_cast<uint32_t>(inner.size()), true, index, kNone});
      texts += inner;
      continue;
    }
    const auto wildcard = static_cast<uint32_t>(wildcards_.size());
    SplitContainsPattern(pattern, split);
    // The longest run is the one to wait for: every match holds it, and it is the rarest.
    size_t anchor = split.segments.size();
    uint32_t longest = 0;
    for (size_t k = 0; k < split.segments.size(); ++k) {
      if (split.segments[k].runLength > longest) {
        anchor = k;
        longest = split.segments[k].runLength;
      }
    }
    if (anchor == split.segments.size()) alwaysTried_.push_back(wildcard);
    const auto firstSegment = static_cast<uint32_t>(segments_.size());
    for (size_t k = 0; k < split.segments.size(); ++k) {
      const PatternSegment& segment = split.segments[k];
      if (segment.runLength > 0) {
        entries.push_back({texts.size(), segment.runLength, false,
                           static_cast<uint32_t>(segments_.size()),
                           k == anchor ? wildcard : kNone});
        texts += std::u16string_view(pattern).substr(segment.runBegin, segment.runLength);
      }
      segments_.push_back(segment);
      segmentRun_.push_back(kNone);
    }
    wildcards_.push_back({index, firstSegment, static_cast<uint32_t>(split.segments.size()),
                          static_cast<uint32_t>(split.unitsNeeded), split.unitAfter,
                          std::move(pattern)});
  }
  BuildTrie(texts, entries);
  LinkFailures();
  // The tree was given room for texts that share no beginning, the lists grew by doubling:
  // hand back what is unused (nothing moves when nothing is).
  for (auto* table : {&firstChild_, &fail_, &firstLiteral_, &runGroup_, &anchoredKeywords_,
                      &segmentRun_, &alwaysTried_})
    table->shrink_to_fit();
  unit_.shrink_to_fit();
  runGroups_.shrink_to_fit();
  segments_.shrink_to_fit();
  wildcards_.shrink_to_fit();
  seenStamp_.assign(wildcards_.size(), 0);
  progress_.push_back({0, kNone, 0, 0});
}

// Breadth first from the sorted texts: the texts below a node are a stretch of the sorted
// list, and its children split that stretch by the unit at the node's depth. No per-node
// containers, and every node's children come out side by side and in order.
void CompiledKeywordSet::BuildTrie(std::u16string_view texts, std::vector<TrieEntry>& entries) {
  const auto text = [texts](const TrieEntry& e) { return texts.substr(e.offset, e.length); };
  std::sort(entries.begin(), entries.end(), [&](const TrieEntry& a, const TrieEntry& b) {
    return std::make_tuple(text(a), a.literal, a.id) < std::make_tuple(text(b), b.literal, b.id);
  });
  size_t mostNodes = 1;
  for (const TrieEntry& e : entries) mostNodes += e.length;
  firstChild_.reserve(mostNodes + 1);
  unit_.reserve(mostNodes);
  firstLiteral_.reserve(mostNodes);
  runGroup_.reserve(mostNodes);

  const auto addNode = [this](char16_t unit) {
    unit_.push_back(unit);
    firstLiteral_.push_back(kNone);
    runGroup_.push_back(kNone);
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
    const auto groupStart = static_cast<uint32_t>(anchoredKeywords_.size());
    bool run = false;
    for (; begin < end && entries[begin].length == depth; ++begin) {
      const TrieEntry& entry = entries[begin];
      if (entry.literal) {
        firstLiteral_[node] = std::min(firstLiteral_[node], entry.id);
        continue;
      }
      run = true;
      segmentRun_[entry.id] = static_cast<uint32_t>(runGroups_.size());  // the group made below
      if (entry.anchored != kNone) anchoredKeywords_.push_back(entry.anchored);
    }
    if (run) {
      runGroup_[node] = static_cast<uint32_t>(runGroups_.size());
      runGroups_.push_back(
          {groupStart, static_cast<uint32_t>(anchoredKeywords_.size()) - groupStart, kNone});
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
    if (runGroup_[node] == kNone)
      runGroup_[node] = runGroup_[fallback];
    else
      runGroups_[runGroup_[node]].next = runGroup_[fallback];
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

// Notes every run that ends at `end` and the wildcard keywords whose longest run it is.
void CompiledKeywordSet::NoteRuns(uint32_t state, size_t end, size_t occurrenceBudget) {
  for (uint32_t g = runGroup_[state]; g != kNone; g = runGroups_[g].next) {
    if (occurrences_.size() >= occurrenceBudget) overBudget_ = true;
    if (!overBudget_) occurrences_.push_back({g, static_cast<uint32_t>(end)});
    const RunGroup& group = runGroups_[g];
    for (uint32_t a = group.firstAnchored; a < group.firstAnchored + group.anchoredCount; ++a) {
      const uint32_t wildcard = anchoredKeywords_[a];
      if (seenStamp_[wildcard] == call_) continue;
      seenStamp_[wildcard] = call_;
      candidates_.push_back(wildcard);
    }
  }
}

void CompiledKeywordSet::SortRuns() {
  byRun_.assign(occurrences_.begin(), occurrences_.end());
  std::sort(byRun_.begin(), byRun_.end());
  runEnds_.resize(byRun_.size());
  for (size_t i = 0; i < byRun_.size(); ++i) runEnds_[i] = byRun_[i].end;
}

// Places the keyword's segments from where their runs occurred; the text is not searched.
bool CompiledKeywordSet::Matches(const WildcardKeyword& keyword, std::u16string_view text) const {
  if (keyword.unitsNeeded > text.size()) return false;
  return PlaceSegments(std::span(segments_).subspan(keyword.firstSegment, keyword.segmentCount),
                       keyword.unitAfter, text.size(),
                       [&](const PatternSegment& segment, size_t from) {
                         return FindSegment(keyword, segment, text, from);
                       });
}

size_t CompiledKeywordSet::FindSegment(const WildcardKeyword& keyword,
                                       const PatternSegment& segment, std::u16string_view text,
                                       size_t from) const {
  if (segment.runLength == 0) return FitAtRunEnds(text, keyword.pattern, segment, from, {});
  const uint32_t group = segmentRun_[static_cast<size_t>(&segment - segments_.data())];
  const auto [first, last] =
      std::equal_range(byRun_.begin(), byRun_.end(), Occurrence{group, 0},
                       [](const Occurrence& a, const Occurrence& b) { return a.group < b.group; });
  return FitAtRunEnds(text, keyword.pattern, segment, from,
                      std::span(runEnds_).subspan(static_cast<size_t>(first - byRun_.begin()),
                                                  static_cast<size_t>(last - first)));
}

std::optional<size_t> CompiledKeywordSet::FirstMatch(std::u16string_view foldedPath) {
  // Only what differs from the last text is lowered again, and the pass resumes there (a pair
  // whose trail differs is lowered anew as a whole).
  size_t shared = CommonPrefixLength(foldedPath, previousFolded_);
  if (shared > 0 && IsLeadSurrogate(foldedPath[shared - 1])) --shared;
  lowered_.resize(shared);
  lowered_.append(foldedPath.substr(shared));
  LowerCaseInPlace(std::span<char16_t>(lowered_).subspan(shared));
  previousFolded_.assign(foldedPath);
  if (++call_ == 0) {  // the stamps wrapped: forget them all
    std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
    call_ = 1;
  }

  progress_.resize(std::max(progress_.size(), lowered_.size() + 1));
  Progress at = progress_[shared];
  candidates_.resize(at.candidates);
  for (const uint32_t wildcard : candidates_) seenStamp_[wildcard] = call_;
  overBudget_ = at.occurrences == kNone;
  if (!overBudget_) occurrences_.resize(at.occurrences);

  // Runs may end at every unit, and short ones often; past a few per unit the segments are
  // searched in the text instead, which bounds the memory and the sorting.
  const size_t occurrenceBudget = 8 * lowered_.size() + 64;
  for (size_t i = shared; i < lowered_.size(); ++i) {
    at.state = Step(at.state, lowered_[i]);
    at.best = std::min(at.best, firstLiteral_[at.state]);
    if (runGroup_[at.state] != kNone) NoteRuns(at.state, i, occurrenceBudget);
    at.candidates = static_cast<uint32_t>(candidates_.size());
    at.occurrences = overBudget_ ? kNone : static_cast<uint32_t>(occurrences_.size());
    progress_[i + 1] = at;
  }
  const std::u16string& text = lowered_;

  // Wildcard keywords before the first plain hit, in list order: found ones and the
  // always-tried ones.
  ordered_.assign(candidates_.begin(), candidates_.end());
  ordered_.insert(ordered_.end(), alwaysTried_.begin(), alwaysTried_.end());
  std::sort(ordered_.begin(), ordered_.end());
  // Runs that ended too often to note: the segments are searched in the text instead.
  std::optional<ContainsMatcher> searcher;
  bool runsSorted = false;
  for (const uint32_t wildcard : ordered_) {
    const WildcardKeyword& keyword = wildcards_[wildcard];
    if (keyword.position >= at.best) break;
    if (overBudget_) {
      if (!searcher) searcher.emplace(text);
      if (searcher->Matches(keyword.pattern)) return keyword.position;
      continue;
    }
    if (!runsSorted) {
      SortRuns();
      runsSorted = true;
    }
    if (Matches(keyword, text)) return keyword.position;
  }
  if (at.best == kNone) return std::nullopt;
  return at.best;
}

size_t CompiledKeywordSet::FootprintBytes() const {
  size_t bytes = HeldBytes(firstChild_) + HeldBytes(unit_) + HeldBytes(fail_) +
                 HeldBytes(firstLiteral_) + HeldBytes(runGroup_) + HeldBytes(runGroups_) +
                 HeldBytes(anchoredKeywords_) + HeldBytes(rootNext_) + HeldBytes(wildcards_) +
                 HeldBytes(segments_) + HeldBytes(segmentRun_) + HeldBytes(alwaysTried_) +
                 HeldBytes(seenStamp_);
  for (const WildcardKeyword& keyword : wildcards_)
    if (keyword.pattern.capacity() > std::u16string().capacity())
      bytes += (keyword.pattern.capacity() + 1) * sizeof(char16_t);
  return bytes;
}

}  // namespace quillane
