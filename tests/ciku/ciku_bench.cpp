// Opening the built code dictionary, and one exact look-up in it.
#include "engine/wubi/code_dictionary.h"

#include <benchmark/benchmark.h>

namespace {

const QString kDictionary = QStringLiteral(CIKU_DB_PATH);

void BM_OpenDictionary(benchmark::State &state)
{
    for (auto _ : state) {
        orvane::CodeDictionary dict;
        if (!dict.open(kDictionary)) {
            state.SkipWithError(qPrintable(dict.errorString()));
            break;
        }
    }
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMicrosecond);

void BM_ExactLookup(benchmark::State &state)
{
    orvane::CodeDictionary dict;
    if (!dict.open(kDictionary)) {
        state.SkipWithError(qPrintable(dict.errorString()));
        return;
    }
    const QString word = QStringLiteral("中国");
    for (auto _ : state) {
        orvane::LookupResult r = dict.lookup(word);
        benchmark::DoNotOptimize(r);
        if (r.outcome != orvane::LookupOutcome::Found) {
            state.SkipWithError("中国 not found");
            break;
        }
    }
}
BENCHMARK(BM_ExactLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
