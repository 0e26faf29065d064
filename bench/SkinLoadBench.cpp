// Loading the internal skin, in its parts and whole: inflating the container,
// the three passes over the options file, the hue and saturation adjustment.
// The whole load is meant to cost at most twice the inflating alone; the run
// ends with that ratio, from the medians of interleaved repetitions so that
// both sides see the same machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/TMemoryStream.h"
#include "platform/kernel/Kernel.h"
#include "skin/SkinImageSource.h"
#include "skin/SkinOptions.h"
#include "skin/TsSkinManager.h"
#include "skin/TvlSkinConvertor.h"
#include "skin/TvlSkinLoader.h"

namespace {

const std::string& Container() {
  static const std::string bytes = [] {
    std::ifstream f(UG_STEAM_QKZ, std::ios::binary);
    std::ostringstream out;
    out << f.rdbuf();
    return out.str();
  }();
  return bytes;
}

std::unique_ptr<TvlSkinConvertor> Unpacked(TMemoryStream& source) {
  auto reader = std::make_unique<TvlSkinConvertor>();
  reader->Source = &source;
  reader->Unpack();
  reader->Source = nullptr;
  return reader;
}

void AddSteam(TsSkinManager& manager) {
  TsStoredSkin* skin = manager.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Steam (internal)");
  skin->PackedData()->WriteBytes(Container());
}

void Inflate(benchmark::State& state) {
  TMemoryStream source;
  source.WriteBytes(Container());
  for (auto _ : state) benchmark::DoNotOptimize(Unpacked(source));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Container().size()));
}
BENCHMARK(Inflate)->Unit(benchmark::kMicrosecond);

// Only reading the options text into sections and keys, the first part of
// the passes below.
void OptionsText(benchmark::State& state) {
  TMemoryStream source;
  source.WriteBytes(Container());
  std::unique_ptr<TvlSkinConvertor> reader = Unpacked(source);
  for (auto _ : state)
    benchmark::DoNotOptimize(TvlSkinOptions::FromText(win::AnsiToUtf8(reader->Options->DataString())));
}
BENCHMARK(OptionsText)->Unit(benchmark::kMicrosecond);

// Reading the options text and the three passes, from an unpacked container.
void ThreePasses(benchmark::State& state) {
  TMemoryStream source;
  source.WriteBytes(Container());
  std::unique_ptr<TvlSkinConvertor> reader = Unpacked(source);
  TsSkinManager manager(nullptr);
  for (auto _ : state) {
    manager.ClearTables();
    const TvlSkinOptions options = TvlSkinOptions::FromText(win::AnsiToUtf8(reader->Options->DataString()));
    const TvlSkinImageSource images(reader.get(), "");
    TvlSkinLoader(manager, options, images).Run();
    benchmark::DoNotOptimize(manager.Masks.data());
  }
}
BENCHMARK(ThreePasses)->Unit(benchmark::kMicrosecond);

// Hue 120 over freshly loaded tables and images, as the whole load below
// turns them (the load itself is not timed).
void ColourAdjustment(benchmark::State& state) {
  TMemoryStream source;
  source.WriteBytes(Container());
  std::unique_ptr<TvlSkinConvertor> reader = Unpacked(source);
  const TvlSkinOptions options = TvlSkinOptions::FromText(win::AnsiToUtf8(reader->Options->DataString()));
  const TvlSkinImageSource images(reader.get(), "");
  TsSkinManager manager(nullptr);
  manager.SetHueOffset(120);
  for (auto _ : state) {
    state.PauseTiming();
    manager.ClearTables();
    TvlSkinLoader(manager, options, images).Run();
    state.ResumeTiming();
    manager.AdjustColors();
  }
}
BENCHMARK(ColourAdjustment)->Unit(benchmark::kMicrosecond);

// What the program does at start: SkinName assigned, the skin loaded whole.
void WholeLoad(benchmark::State& state) {
  TsSkinManager manager(nullptr);
  AddSteam(manager);
  manager.SetHueOffset(static_cast<int>(state.range(0)));
  for (auto _ : state) manager.SetSkinName("Steam (internal)");
}
BENCHMARK(WholeLoad)->Arg(0)->Arg(120)->ArgNames({"hue"})->Unit(benchmark::kMicrosecond);

// Passes every run on to the console and keeps the real times, so that the
// ratio can be printed once all benchmarks have run.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration)
        FTimes[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
      else if (run.aggregate_name == "median")
        FMedians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double inflate = Median("Inflate");
    if (inflate <= 0) return;
    for (const char* whole : {"WholeLoad/hue:0", "WholeLoad/hue:120"}) {
      const double t = Median(whole);
      if (t > 0) std::printf("%-20s %.2fx the inflating alone (at most 2x wanted)\n", whole, t / inflate);
    }
  }

 private:
  double Median(const std::string& name) {
    if (auto it = FMedians.find(name); it != FMedians.end()) return it->second;
    std::vector<double>& times = FTimes[name];
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> FTimes;
  std::map<std::string, double> FMedians;
};

}  // namespace

// Repetitions in random order by default; flags given on the command line
// come later and win.
int main(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  char repetitions[] = "--benchmark_repetitions=10";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {repetitions, interleave, aggregates});
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
