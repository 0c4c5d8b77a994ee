// Kernels of the comparison: the walk over two images and the formatting of report lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "compare/image_comparison.h"

namespace duomira::compare {
namespace {

constexpr std::size_t kImageSize = 64u << 20;

image::TFirmwareImage BinImage(std::uint8_t seed, std::size_t differEvery) {
  image::TFirmwareImage image;
  image.Data.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a) image.Data[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12));
  if (differEvery != 0) {
    for (std::size_t a = 0; a < kImageSize; a += differEvery) image.Data[a] = static_cast<std::uint8_t>(image.Data[a] + seed);
  }
  image.MinAddr = 0;
  image.MaxAddr = kImageSize - 1;
  image.Kind = image::ikBin;
  return image;
}

void CompareBin(benchmark::State& state, std::size_t differEvery) {
  const image::TFirmwareImage a = BinImage(0, 0);
  const image::TFirmwareImage b = BinImage(1, differEvery);
  std::size_t lines = 0;
  for (auto _ : state) {
    const DifferenceReport report = CompareImages(a, b, cmUsedOnly);
    lines = report.DifferenceCount();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_CompareEqualBin64MiB(benchmark::State& state) { CompareBin(state, 0); }
void BM_CompareBin64MiBDifferingEvery16th(benchmark::State& state) { CompareBin(state, 16); }

// A HEX image over the same bytes whose records leave a gap of 256 bytes every 64 KiB.
image::TFirmwareImage HexImage(std::uint8_t seed, std::size_t differEvery) {
  image::TFirmwareImage image = BinImage(seed, differEvery);
  image.Used.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a) image.Used[a] = (a & 0xFFFF) < 0xFF00 ? 1 : 0;
  image.Kind = image::ikHex;
  return image;
}

// One byte in a hundred differs, as between two builds of a firmware.
void BM_CompareHexHex64MiBDifferingEvery100th(benchmark::State& state) {
  const image::TFirmwareImage a = HexImage(0, 0);
  const image::TFirmwareImage b = HexImage(1, 100);
  for (auto _ : state) benchmark::DoNotOptimize(CompareImages(a, b, cmUsedOnly).DifferenceCount());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

void CompareHexBin(benchmark::State& state, std::int32_t mode) {
  const image::TFirmwareImage a = HexImage(0, 0);
  const image::TFirmwareImage b = BinImage(1, 100);
  for (auto _ : state) benchmark::DoNotOptimize(CompareImages(a, b, mode).DifferenceCount());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

void BM_CompareHexBinUsedOnly(benchmark::State& state) { CompareHexBin(state, cmUsedOnly); }
void BM_CompareHexBinWholeSpace(benchmark::State& state) { CompareHexBin(state, cmWholeSpace); }
void BM_CompareHexBinFilledSpace(benchmark::State& state) { CompareHexBin(state, cmFilledSpace); }

// Producing the text of 4 Mi difference lines, as the command-line tool streams them.
void BM_FormatReportLines(benchmark::State& state) {
  const DifferenceReport report = CompareImages(BinImage(0, 0), BinImage(1, 16), cmUsedOnly);
  for (auto _ : state) {
    std::size_t bytes = 0;
    report.ForEachBodyLine([&bytes](std::string_view line) { bytes += line.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * report.BodyLineCount()));
}

BENCHMARK(BM_CompareEqualBin64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareBin64MiBDifferingEvery16th)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexHex64MiBDifferingEvery100th)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinUsedOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinWholeSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinFilledSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatReportLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::compare

BENCHMARK_MAIN();
