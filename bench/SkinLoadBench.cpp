// Loading the internal skin, in its parts and whole: inflating the container,
// the three passes over the options file, the hue and saturation adjustment.
// The whole load is meant to cost at most twice the inflating alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

// Hue 120 and saturation 30 over the loaded tables and images.
void ColourAdjustment(benchmark::State& state) {
  TsSkinManager manager(nullptr);
  AddSteam(manager);
  manager.SetSkinName("Steam (internal)");
  manager.SetHueOffset(120);
  manager.SetSaturation(30);
  for (auto _ : state) manager.AdjustColors();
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

}  // namespace
