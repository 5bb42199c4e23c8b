#include "CompiledKeywordSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <utility>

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

template <typename T>
void Release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

// Hands back the room a table grew into but does not use, when that is worth a copy: a large
// table that grew by doubling may hold twice what it needs, a small one a few bytes.
template <typename T>
void Trim(std::vector<T>& v) {
  if ((v.capacity() - v.size()) * sizeof(T) >= 4096) v.shrink_to_fit();
}

// A value for some of the tree's nodes and none for the rest: one bit per node says which,
// and a running count per 64 nodes finds the value. Beside the values it costs a quarter of a
// byte a node, where a plain table would cost four, and reading it touches a small table.
class SparseNodeValues {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Gives `node` its value; nodes come in ascending order.
  // Room for `nodes` nodes and about `values` values.
  void Reserve(size_t nodes, size_t values) {
    blocks_.reserve((nodes + 63) / 64);
    values_.reserve(values);
  }

  void Append(uint32_t node, uint32_t value) {
    Reach(node / 64 + 1);
    blocks_[node / 64].bits |= uint64_t{1} << (node % 64);
    values_.push_back(value);
  }

  // The value of a node before the last one appended, or of any node once Finish was called.
  uint32_t Find(uint32_t node) const { return node / 64 < blocks_.size() ? (*this)[node] : kNone; }

  // Ends the appending: every node below `nodeCount` can be asked for.
  void Finish(size_t nodeCount) {
    Reach((nodeCount + 63) / 64);
    Trim(blocks_);
    Trim(values_);
  }

  // After Finish, for any node below the count it was given.
  uint32_t operator[](uint32_t node) const {
    const Block& block = blocks_[node / 64];
    const uint64_t bit = uint64_t{1} << (node % 64);
    if ((block.bits & bit) == 0) return kNone;
    return values_[block.before + static_cast<uint32_t>(std::popcount(block.bits & (bit - 1)))];
  }

  size_t Bytes() const { return HeldBytes(blocks_) + HeldBytes(values_); }

 private:
  struct Block {
    uint64_t bits;
    uint32_t before;  // values of the nodes before this block
  };

  // Blocks made here get no value before a later node's: appending goes in node order.
  void Reach(size_t blocks) {
    while (blocks_.size() < blocks) blocks_.push_back({0, static_cast<uint32_t>(values_.size())});
  }

  std::vector<Block> blocks_;
  std::vector<uint32_t> values_;
};

}  // namespace

struct CompiledKeywordSet::Tables {
  struct WildcardKeyword {
    uint32_t position;      // in the list
    uint32_t firstSegment;  // segments[firstSegment, firstSegment + segmentCount)
    uint32_t segmentCount;
    uint32_t unitsNeeded;    // the shortest text it can match
    bool unitAfter;          // see ContainsPattern
    std::u16string pattern;  // "*keyword*", lower-cased, as ContainsAnyKeyword builds it
  };

  // A node where a run of a wildcard keyword ends: the keywords whose longest run it is, and
  // the group of the nearest suffix node that is a run too.
  struct RunGroup {
    uint32_t firstAnchored;  // anchoredKeywords[firstAnchored, firstAnchored + anchoredCount)
    uint32_t anchoredCount;
    uint32_t next;
  };

  uint32_t Step(uint32_t state, char16_t next) const {
    while (state != 0) {
      const auto begin = unit.begin() + firstChild[state];
      const auto end = unit.begin() + firstChild[state + 1];
      const auto found = std::lower_bound(begin, end, next);
      if (found != end && *found == next) return static_cast<uint32_t>(found - unit.begin());
      state = fail[state];
    }
    return rootNext[(size_t{rootBlock[next >> 8]} << 8) | (next & 0xFFu)];
  }

  size_t Bytes() const {
    size_t bytes = HeldBytes(firstChild) + HeldBytes(unit) + HeldBytes(fail) +
                   firstLiteral.Bytes() + runGroup.Bytes() + HeldBytes(runGroups) +
                   HeldBytes(anchoredKeywords) + sizeof rootBlock +
                   rootBlocks * 256 * sizeof(uint32_t) + HeldBytes(wildcards) +
                   HeldBytes(segments) + HeldBytes(segmentRun) + HeldBytes(alwaysTried);
    for (const WildcardKeyword& keyword : wildcards)
      if (keyword.pattern.capacity() > std::u16string().capacity())
        bytes += (keyword.pattern.capacity() + 1) * sizeof(char16_t);
    return bytes;
  }

  // The keyword tree, flat, in breadth-first order: a node's children are the consecutive
  // nodes [firstChild[n], firstChild[n + 1]), sorted by the unit on their edge, unit[child].
  std::vector<uint32_t> firstChild;  // one more than there are nodes
  std::vector<char16_t> unit;
  std::vector<uint32_t> fail;
  SparseNodeValues firstLiteral;  // least list position of a plain keyword ending here or in
                                  // any suffix of this node's text
  SparseNodeValues runGroup;      // the group of this node or its nearest suffix node
  std::vector<RunGroup> runGroups;
  std::vector<uint32_t> anchoredKeywords;  // indices into wildcards
  // The root's transitions for every unit, the busiest state, in blocks of 256 units:
  // rootBlock[unit >> 8] is the block of the unit's high byte in rootNext, block 0 (all zero,
  // back to the root) for every high byte no keyword begins with.
  std::array<uint16_t, 256> rootBlock{};
  std::unique_ptr<uint32_t[]> rootNext;  // zeroed as it is made, in one go
  size_t rootBlocks = 0;

  std::vector<WildcardKeyword> wildcards;  // in list order
  std::vector<PatternSegment> segments;    // of all wildcard keywords
  std::vector<uint32_t> segmentRun;        // per segment: its run's group, none if all '?'
  std::vector<uint32_t> alwaysTried;       // wildcard keywords without a plain run, in order
};

// What only the construction needs. The texts of the tree are read where they are: a plain
// keyword that lower-casing leaves as it is (most of a list) is read in the list itself, so a
// large list is not copied once more.
struct CompiledKeywordSet::Builder {
  // A text to put in the tree and what ends with it.
  struct TrieEntry {
    const char16_t* text;  // set once every copied text is in place
    uint32_t length;
    uint32_t id : 31;      // list position of the plain keyword, or index into segments
    uint32_t literal : 1;  // a plain keyword, else the run of a segment
    std::u16string_view Text() const { return {text, length}; }
  };
  static constexpr size_t kMaxId = (size_t{1} << 31) - 1;

  explicit Builder(Tables& tables) : t(tables) {}

  template <typename List>
  void Gather(const List& keywords);
  void BuildTrie();
  void LinkFailures();

  void AddCopied(std::u16string_view text, uint32_t id, bool literal) {
    copies.push_back({entries.size(), texts.size()});
    texts += text;
    entries.push_back({nullptr, static_cast<uint32_t>(text.size()), id, literal});
  }

  Tables& t;
  std::vector<TrieEntry> entries;
  std::u16string texts;                           // the texts not read in the list
  std::vector<std::pair<size_t, size_t>> copies;  // entry, offset in texts
  std::vector<uint32_t> anchorOf;  // per segment: the wildcard keyword whose longest run it is
  // What ends at a node itself, before the suffixes add theirs: node and value, in node order.
  std::vector<std::pair<uint32_t, uint32_t>> ownLiterals;
  std::vector<std::pair<uint32_t, uint32_t>> ownRuns;
};

template <typename List>
void CompiledKeywordSet::Builder::Gather(const List& keywords) {
  if (keywords.size() > kMaxId) throw std::length_error("keyword list too long");
  entries.reserve(keywords.size());  // one text a keyword, more for wildcard ones
  ContainsPattern split;
  std::u16string lowered;
  for (size_t position = 0; position < keywords.size(); ++position) {
    const std::u16string_view keyword = keywords[position];
    if (keyword.size() >= kNone) throw std::length_error("keyword too long");
    lowered.assign(keyword);
    LowerCaseInPlace(lowered);
    const auto index = static_cast<uint32_t>(position);
    if (!lowered.empty() && std::none_of(lowered.begin(), lowered.end(), IsWildcard)) {
      if (lowered == keyword)
        entries.push_back({keyword.data(), static_cast<uint32_t>(keyword.size()), index, true});
      else
        AddCopied(lowered, index, true);
      continue;
    }
    // Lower-casing goes character by character, so this is "*keyword*" lower-cased.
    std::u16string pattern = u"*" + lowered + u"*";
    const auto wildcard = static_cast<uint32_t>(t.wildcards.size());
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
    if (anchor == split.segments.size()) t.alwaysTried.push_back(wildcard);
    const auto firstSegment = static_cast<uint32_t>(t.segments.size());
    for (size_t k = 0; k < split.segments.size(); ++k) {
      const PatternSegment& segment = split.segments[k];
      if (t.segments.size() >= kMaxId) throw std::length_error("too many keyword segments");
      if (segment.runLength > 0)
        AddCopied(std::u16string_view(pattern).substr(segment.runBegin, segment.runLength),
                  static_cast<uint32_t>(t.segments.size()), false);
      t.segments.push_back(segment);
      t.segmentRun.push_back(kNone);
      anchorOf.push_back(k == anchor ? wildcard : kNone);
    }
    t.wildcards.push_back({index, firstSegment, static_cast<uint32_t>(split.segments.size()),
                           static_cast<uint32_t>(split.unitsNeeded), split.unitAfter,
                           std::move(pattern)});
  }
  for (const auto& [entry, offset] : copies) entries[entry].text = texts.data() + offset;
  Release(copies);
}

// Breadth first from the sorted texts: the texts below a node are a stretch of the sorted
// list, and its children split that stretch by the unit at the node's depth. No per-node
// containers, and every node's children come out side by side and in order.
void CompiledKeywordSet::Builder::BuildTrie() {
  std::sort(entries.begin(), entries.end(), [](const TrieEntry& a, const TrieEntry& b) {
    const int order = a.Text().compare(b.Text());
    if (order != 0) return order < 0;
    if (a.literal != b.literal) return a.literal < b.literal;
    return a.id < b.id;
  });
  // Each text adds a node for every unit past the beginning it shares with the one before.
  // Where two neighbours part is also where the tree branches, so the walk below reads these
  // lengths in order instead of the texts themselves, which lie all over the memory.
  if (entries.size() >= kNone) throw std::length_error("keyword tree too big");
  std::vector<uint32_t> shared(entries.size(), 0);
  size_t nodeCount = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0)
      shared[i] =
          static_cast<uint32_t>(CommonPrefixLength(entries[i].Text(), entries[i - 1].Text()));
    nodeCount += entries[i].length - shared[i];
  }
  if (nodeCount >= kNone) throw std::length_error("keyword tree too big");
  t.firstChild.reserve(nodeCount + 1);
  t.unit.reserve(nodeCount);

  struct Stretch {
    uint32_t begin;
    uint32_t end;
    uint32_t depth;
  };
  // Nodes made but not yet expanded.
  std::deque<Stretch> waiting{{0, static_cast<uint32_t>(entries.size()), 0}};
  t.unit.push_back(0);
  for (uint32_t node = 0; !waiting.empty(); ++node) {
    auto [begin, end, depth] = waiting.front();
    waiting.pop_front();
    // Texts that end at this node sort before the longer ones.
    const auto groupStart = static_cast<uint32_t>(t.anchoredKeywords.size());
    uint32_t literal = kNone;
    bool run = false;
    for (; begin < end && entries[begin].length == depth; ++begin) {
      const TrieEntry& entry = entries[begin];
      if (entry.literal) {
        literal = std::min<uint32_t>(literal, entry.id);
        continue;
      }
      run = true;
      t.segmentRun[entry.id] = static_cast<uint32_t>(t.runGroups.size());  // the group below
      if (anchorOf[entry.id] != kNone) t.anchoredKeywords.push_back(anchorOf[entry.id]);
    }
    if (literal != kNone) ownLiterals.push_back({node, literal});
    if (run) {
      ownRuns.push_back({node, static_cast<uint32_t>(t.runGroups.size())});
      t.runGroups.push_back(
          {groupStart, static_cast<uint32_t>(t.anchoredKeywords.size()) - groupStart, kNone});
    }
    t.firstChild.push_back(static_cast<uint32_t>(t.unit.size()));
    // The texts left all go on past this depth; a child begins where one parts from the one
    // before exactly here.
    while (begin < end) {
      uint32_t next = begin + 1;
      while (next < end && shared[next] > depth) ++next;
      t.unit.push_back(entries[begin].text[depth]);
      waiting.push_back({begin, next, depth + 1});
      begin = next;
    }
  }
  t.firstChild.push_back(static_cast<uint32_t>(t.unit.size()));

  // Blocks only for the high bytes keywords begin with: a Latin list needs two, not 256.
  uint16_t blocks = 1;
  for (uint32_t child = t.firstChild[0]; child < t.firstChild[1]; ++child) {
    uint16_t& block = t.rootBlock[t.unit[child] >> 8];
    if (block == 0) block = blocks++;
  }
  t.rootBlocks = blocks;
  t.rootNext = std::make_unique<uint32_t[]>(size_t{blocks} << 8);
  for (uint32_t child = t.firstChild[0]; child < t.firstChild[1]; ++child)
    t.rootNext[(size_t{t.rootBlock[t.unit[child] >> 8]} << 8) | (t.unit[child] & 0xFFu)] = child;
  // The texts have served: gone before the links take their room.
  Release(entries);
  std::u16string().swap(texts);
  Release(anchorOf);
}

// Breadth-first order puts every node after the nodes its failure link can reach, so one
// pass in order links them all and another gathers what each suffix node reports.
void CompiledKeywordSet::Builder::LinkFailures() {
  const auto nodeCount = static_cast<uint32_t>(t.unit.size());
  t.fail.assign(nodeCount, 0);
  for (uint32_t parent = 1; parent < nodeCount; ++parent)
    for (uint32_t child = t.firstChild[parent]; child < t.firstChild[parent + 1]; ++child)
      t.fail[child] = t.Step(t.fail[parent], t.unit[child]);

  // The nodes a suffix adds to are few in a list of words; what they add grows the tables.
  t.firstLiteral.Reserve(nodeCount, ownLiterals.size());
  t.runGroup.Reserve(nodeCount, ownRuns.size());
  size_t nextLiteral = 0;
  size_t nextRun = 0;
  for (uint32_t node = 0; node < nodeCount; ++node) {
    // The root has no suffix: its link leads back to itself.
    const uint32_t fallback = t.fail[node];
    uint32_t literal = node == 0 ? kNone : t.firstLiteral.Find(fallback);
    if (nextLiteral < ownLiterals.size() && ownLiterals[nextLiteral].first == node)
      literal = std::min(literal, ownLiterals[nextLiteral++].second);
    if (literal != kNone) t.firstLiteral.Append(node, literal);

    uint32_t group = node == 0 ? kNone : t.runGroup.Find(fallback);
    if (nextRun < ownRuns.size() && ownRuns[nextRun].first == node) {
      const uint32_t own = ownRuns[nextRun++].second;
      t.runGroups[own].next = group;
      group = own;
    }
    if (group != kNone) t.runGroup.Append(node, group);
  }
  t.firstLiteral.Finish(nodeCount);
  t.runGroup.Finish(nodeCount);
  Release(ownLiterals);
  Release(ownRuns);
}

CompiledKeywordSet::CompiledKeywordSet(std::span<const std::u16string> keywords) {
  Compile(keywords);
}

CompiledKeywordSet::CompiledKeywordSet(const KeywordTexts& keywords) { Compile(keywords); }

template <typename List>
void CompiledKeywordSet::Compile(const List& keywords) {
  auto tables = std::make_shared<Tables>();
  {
    Builder builder(*tables);
    builder.Gather(keywords);
    builder.BuildTrie();
    builder.LinkFailures();
  }
  // The lists grew by doubling: hand back what is unused (nothing moves when nothing is).
  for (auto* table : {&tables->anchoredKeywords, &tables->segmentRun, &tables->alwaysTried})
    Trim(*table);
  Trim(tables->runGroups);
  Trim(tables->segments);
  Trim(tables->wildcards);
  tables_ = std::move(tables);
  StartWorking();
}

CompiledKeywordSet::CompiledKeywordSet(const CompiledKeywordSet& other) : tables_(other.tables_) {
  StartWorking();
}

CompiledKeywordSet::~CompiledKeywordSet() = default;

void CompiledKeywordSet::StartWorking() {
  seenStamp_.assign(tables_->wildcards.size(), 0);
  progress_.assign(1, {0, kNone, 0, 0});
}

// Notes every run that ends at `end`, from the run group `first` down its suffixes, and the
// wildcard keywords whose longest run it is.
void CompiledKeywordSet::NoteRuns(uint32_t first, size_t end, size_t occurrenceBudget) {
  const Tables& t = *tables_;
  for (uint32_t g = first; g != kNone; g = t.runGroups[g].next) {
    if (occurrences_.size() >= occurrenceBudget) overBudget_ = true;
    if (!overBudget_) occurrences_.push_back({g, static_cast<uint32_t>(end)});
    const Tables::RunGroup& group = t.runGroups[g];
    for (uint32_t a = group.firstAnchored; a < group.firstAnchored + group.anchoredCount; ++a) {
      const uint32_t wildcard = t.anchoredKeywords[a];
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
bool CompiledKeywordSet::Matches(uint32_t wildcard, std::u16string_view text) const {
  const Tables::WildcardKeyword& keyword = tables_->wildcards[wildcard];
  if (keyword.unitsNeeded > text.size()) return false;
  return PlaceSegments(
      std::span(tables_->segments).subspan(keyword.firstSegment, keyword.segmentCount),
      keyword.unitAfter, text.size(), [&](const PatternSegment& segment, size_t from) {
        return FindSegment(wildcard, segment, text, from);
      });
}

size_t CompiledKeywordSet::FindSegment(uint32_t wildcard, const PatternSegment& segment,
                                       std::u16string_view text, size_t from) const {
  const Tables& t = *tables_;
  const std::u16string& pattern = t.wildcards[wildcard].pattern;
  if (segment.runLength == 0) return FitAtRunEnds(text, pattern, segment, from, {});
  const uint32_t group = t.segmentRun[static_cast<size_t>(&segment - t.segments.data())];
  const auto [first, last] =
      std::equal_range(byRun_.begin(), byRun_.end(), Occurrence{group, 0},
                       [](const Occurrence& a, const Occurrence& b) { return a.group < b.group; });
  return FitAtRunEnds(text, pattern, segment, from,
                      std::span(runEnds_).subspan(static_cast<size_t>(first - byRun_.begin()),
                                                  static_cast<size_t>(last - first)));
}

std::optional<size_t> CompiledKeywordSet::FirstMatch(std::u16string_view foldedPath) {
  const Tables& t = *tables_;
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
    at.state = t.Step(at.state, lowered_[i]);
    at.best = std::min(at.best, t.firstLiteral[at.state]);
    if (const uint32_t group = t.runGroup[at.state]; group != kNone)
      NoteRuns(group, i, occurrenceBudget);
    at.candidates = static_cast<uint32_t>(candidates_.size());
    at.occurrences = overBudget_ ? kNone : static_cast<uint32_t>(occurrences_.size());
    progress_[i + 1] = at;
  }
  const std::u16string& text = lowered_;

  // Wildcard keywords before the first plain hit, in list order: found ones and the
  // always-tried ones.
  ordered_.assign(candidates_.begin(), candidates_.end());
  ordered_.insert(ordered_.end(), t.alwaysTried.begin(), t.alwaysTried.end());
  std::sort(ordered_.begin(), ordered_.end());
  // Runs that ended too often to note: the segments are searched in the text instead.
  std::optional<ContainsMatcher> searcher;
  bool runsSorted = false;
  for (const uint32_t wildcard : ordered_) {
    const Tables::WildcardKeyword& keyword = t.wildcards[wildcard];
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
    if (Matches(wildcard, text)) return keyword.position;
  }
  if (at.best == kNone) return std::nullopt;
  return at.best;
}

size_t CompiledKeywordSet::FootprintBytes() const {
  return tables_->Bytes() + HeldBytes(seenStamp_);
}

}  // namespace quillane
