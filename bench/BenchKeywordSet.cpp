// What compiling a keyword list costs (time and memory), and the keyword test of both the
// window and the terminal tool on wildcard keywords that no filter settles.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "BenchKeywords.h"
#include "CompiledKeywordSet.h"
#include "CountingAllocator.h"
#include "Unit_Tolvane_StringSearch.h"

namespace quillane::bench {
namespace {

size_t ListBytes(const std::vector<std::u16string>& keywords) {
  size_t units = 0;
  for (const std::u16string& keyword : keywords) units += keyword.size();
  return units * sizeof(char16_t);
}

// Builds the set once per iteration. peak/list_byte: the most the construction held at once,
// over the list's own size in memory (UTF-16, two bytes a unit); held/list_byte: what the
// finished set keeps, over the same.
void CompileAndReport(benchmark::State& state, const std::vector<std::u16string>& keywords) {
  uint64_t peak = 0;
  uint64_t held = 0;
  for (auto _ : state) {
    const uint64_t before = LiveBytes();
    ResetPeakBytes();
    std::optional<CompiledKeywordSet> compiled(std::in_place, keywords);
    peak = PeakBytes() - before;
    held = LiveBytes() - before;
    state.PauseTiming();  // freeing is not part of the build
    compiled.reset();
    state.ResumeTiming();
  }
  const double listBytes = static_cast<double>(ListBytes(keywords));
  state.counters["list_MB"] = listBytes / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  state.counters["peak/list_byte"] = static_cast<double>(peak) / listBytes;
  state.counters["held/list_byte"] = static_cast<double>(held) / listBytes;
}

// One keyword from a 10 MB line of letters: 10,485,760 UTF-16 units.
void BM_Compile_OneLongKeyword(benchmark::State& state) {
  const std::vector<std::u16string> keywords{LongKeyword(10 * 1024 * 1024)};
  CompileAndReport(state, keywords);
}
BENCHMARK(BM_Compile_OneLongKeyword)->Unit(benchmark::kMillisecond)->Iterations(2);

// 10,000 ordinary keywords (Chinese words, pinyin, English).
void BM_Compile_OrdinaryKeywords(benchmark::State& state) {
  const std::vector<std::u16string> keywords =
      MissingKeywords(static_cast<size_t>(state.range(0)), {std::u16string(kMixedPath)});
  CompileAndReport(state, keywords);
}
BENCHMARK(BM_Compile_OrdinaryKeywords)->Arg(10000)->Unit(benchmark::kMillisecond);

// The window's test: every one of the 10,000 wildcard keywords is tried and misses.
void BM_WildcardWorstCase_Window(benchmark::State& state) {
  const std::vector<std::u16string> keywords = WildcardWorstCaseKeywords();
  const std::u16string path = WildcardWorstCasePath();
  if (ContainsAnyKeyword(path, keywords)) {
    state.SkipWithError("a keyword matched the path; the list must miss it");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ContainsAnyKeyword(path, keywords));
  state.SetLabel("time per examined file");
}
BENCHMARK(BM_WildcardWorstCase_Window)->Unit(benchmark::kMillisecond);

// The terminal tool's test on the same list. Two paths in turn that part at their first
// folder, so each call passes over nearly the whole path as a walk's next file would.
void BM_WildcardWorstCase_Terminal(benchmark::State& state) {
  CompiledKeywordSet compiled(WildcardWorstCaseKeywords());
  const std::u16string paths[] = {WildcardWorstCasePath(u'a'), WildcardWorstCasePath(u'b')};
  if (compiled.FirstMatch(paths[0]) || compiled.FirstMatch(paths[1])) {
    state.SkipWithError("a keyword matched the path; the list must miss it");
    return;
  }
  size_t call = 0;
  for (auto _ : state) benchmark::DoNotOptimize(compiled.FirstMatch(paths[call++ % 2]));
  state.SetLabel("time per examined file");
}
BENCHMARK(BM_WildcardWorstCase_Terminal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillane::bench

BENCHMARK_MAIN();
