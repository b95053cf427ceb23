// A script's `type` verb from its line to the last character taken from the queue: parsed,
// converted from UTF-8 to GBK, injected and retrieved. The figures grow with the text's length,
// not with its square (Google Benchmark fits the complexity).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <vpplatform.h>
#include <windows.h>

#include "host/script.h"

namespace {

void BM_TypeVerb(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  std::string text;
  while (text.size() < length) text += "night shift \xE4\xB8\xAD ";  // ASCII and a Chinese character
  text.resize(length - length % 3);
  const std::string script = "type " + text + "\n";
  const host::ScriptVerbs verbs = host::BasicScriptVerbs([](long) {});
  host::ScriptRunner runner({});
  for (auto _ : state) {
    std::vector<host::ScriptStep> steps;
    std::string error;
    if (!host::ParseScript(script, verbs, steps, error)) state.SkipWithError(error.c_str());
    steps[0].action(runner);
    MSG msg;
    size_t taken = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ++taken;
    benchmark::DoNotOptimize(taken);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TypeVerb)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
