// The keyword test and the fold, on one path of the size a scan meets.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "BenchKeywords.h"
#include "CountingAllocator.h"
#include "Unit_Tolvane_Function.h"
#include "Unit_Tolvane_StringSearch.h"

namespace quillane::bench {
namespace {

// time/keyword is printed as a duration ("ns"): the time of one call spread over the
// keywords it tried. allocs/call and allocs/keyword count operator new inside the timed loop.
void ReportPerKeyword(benchmark::State& state, size_t keywordCount, uint64_t allocations) {
  const double calls = static_cast<double>(state.iterations());
  const double tried = calls * static_cast<double>(keywordCount);
  state.counters["time/keyword"] =
      benchmark::Counter(tried, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocations) / calls);
  state.counters["allocs/keyword"] = benchmark::Counter(static_cast<double>(allocations) / tried);
  state.SetItemsProcessed(static_cast<int64_t>(tried));
}

// ContainsAnyKeyword with no hit, so every keyword is tried; message processing left out.
void BM_ContainsAnyKeyword_NoHit(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::u16string path = ToSimplifiedChinese(kMixedPath);
  const std::vector<std::u16string> keywords = MissingKeywords(count, {path});
  const std::function<void()> noMessages;  // empty: the call skips message processing
  if (ContainsAnyKeyword(path, keywords, noMessages)) {
    state.SkipWithError("a keyword matched the path; the list must miss it");
    return;
  }
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ContainsAnyKeyword(path, keywords, noMessages));
  }
  ReportPerKeyword(state, count, AllocationCount() - before);
}
BENCHMARK(BM_ContainsAnyKeyword_NoHit)->Arg(100)->Arg(1000)->Arg(10000);

// The same with a callable that does nothing: what calling it after every keyword adds.
void BM_ContainsAnyKeyword_NoHit_NoOpMessages(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::u16string path = ToSimplifiedChinese(kMixedPath);
  const std::vector<std::u16string> keywords = MissingKeywords(count, {path});
  const std::function<void()> noOp = [] {};
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ContainsAnyKeyword(path, keywords, noOp));
  }
  ReportPerKeyword(state, count, AllocationCount() - before);
}
BENCHMARK(BM_ContainsAnyKeyword_NoHit_NoOpMessages)->Arg(1000);

// Folding the 80-unit path to Simplified Chinese (one returned string per call).
void BM_ToSimplifiedChinese_80(benchmark::State& state) {
  const std::u16string path(kMixedPath);
  benchmark::DoNotOptimize(ToSimplifiedChinese(path));  // builds the table outside the loop
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ToSimplifiedChinese(path));
  }
  state.counters["allocs/call"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * path.size() * 2));
}
BENCHMARK(BM_ToSimplifiedChinese_80);

}  // namespace
}  // namespace quillane::bench

BENCHMARK_MAIN();
