// Kernels of the comparison: the walk over two images, against memcmp of the same bytes
// (BM_LimitCompare), and the formatting of report lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "compare/image_comparison.h"
#include "image/image_builder.h"
#include "limit_reference.h"

namespace duomira::compare {
namespace {

// 64 MiB, or 67 108 864 bytes. Each kernel here walks this many bytes and reports it as bytes
// processed, as BM_LimitCompare does with the same count.
constexpr std::size_t kImageSize = 64u << 20;

// Fills the image with the byte a*131 + (a >> 12), cut to 8 bits, so the pattern steps by one
// every 4 KiB. When differEvery is nonzero, seed is added to every differEvery-th byte from 0,
// wrapping at 256. With seed 1 and differEvery 16 that changes 4 194 304 bytes; with seed 0
// nothing changes.
platform::ByteBuffer Bytes(std::uint8_t seed, std::size_t differEvery) {
  platform::ByteBuffer bytes;
  bytes.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a) bytes[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12));
  if (differEvery != 0) {
    for (std::size_t a = 0; a < kImageSize; a += differEvery) bytes[a] = static_cast<std::uint8_t>(bytes[a] + seed);
  }
  return bytes;
}

image::FirmwareImage BinImage(std::uint8_t seed, std::size_t differEvery) {
  return image::FirmwareImage::FromBin(Bytes(seed, differEvery), 0);
}

// Image a is the plain pattern and b the same with one changed byte every differEvery bytes, so
// differEvery 0 compares equal images. lines keeps only the last run's count and is shown as the
// lines counter.
void CompareBin(benchmark::State& state, std::size_t differEvery) {
  const image::FirmwareImage a = BinImage(0, 0);
  const image::FirmwareImage b = BinImage(1, differEvery);
  std::size_t lines = 0;
  for (auto _ : state) {
    const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly);
    lines = report.DifferenceCount();
    benchmark::DoNotOptimize(lines);
  }
  // Counts one image's bytes per run, not both, matching how BM_LimitCompare counts its two
  // buffers.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_CompareEqualBin64MiB(benchmark::State& state) { CompareBin(state, 0); }

// The comparison as the summary asks for it: the totals only, kept up while differences are
// added.
void BM_CompareBin64MiBDifferingEvery16thWithSummary(benchmark::State& state) {
  const image::FirmwareImage a = BinImage(0, 0);
  const image::FirmwareImage b = BinImage(1, 16);
  for (auto _ : state) {
    const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly, ReportDetail::kTotals);
    benchmark::DoNotOptimize(report.Totals());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

void BM_RangesOf4MiDifferences(benchmark::State& state) {
  const image::FirmwareImage a = BinImage(0, 0);
  const image::FirmwareImage b = BinImage(1, 16);
  // The report is built once, outside the timed loop, so each run times only the walk over its
  // ranges. Items processed are the ranges walked, taken from Totals().ranges.
  const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly);
  for (auto _ : state) {
    std::uint64_t length = 0;
    report.ForEachRange([&length](const DifferenceRange& range) { length += range.length; });
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * report.Totals().ranges));
}
void BM_CompareBin64MiBDifferingEvery16th(benchmark::State& state) { CompareBin(state, 16); }

// A HEX image over the same bytes whose records leave a gap of 256 bytes every 64 KiB.
image::FirmwareImage HexImage(std::uint8_t seed, std::size_t differEvery) {
  const platform::ByteBuffer bytes = Bytes(seed, differEvery);
  image::ImageBuilder builder;
  // Defines 0xFF00 = 65 280 bytes at each 64 KiB step, 1024 steps in all, leaving the last 256
  // bytes of each step undefined.
  for (std::size_t a = 0; a < kImageSize; a += 0x10000) builder.Define(static_cast<std::uint32_t>(a), {bytes.data() + a, 0xFF00});
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

// One byte in a hundred differs, as between two builds of a firmware.
void BM_CompareHexHex64MiBDifferingEvery100th(benchmark::State& state) {
  const image::FirmwareImage a = HexImage(0, 0);
  const image::FirmwareImage b = HexImage(1, 100);
  for (auto _ : state) benchmark::DoNotOptimize(CompareImages(a, b, CompareMode::kUsedOnly).DifferenceCount());
  // Still counts all 64 MiB per run, although only 1024 × 65 280 = 66 846 720 bytes are defined.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

// The same HEX image against a dense BIN image with every 100th byte changed, so the three kernels
// below differ only in the CompareMode they pass.
void CompareHexBin(benchmark::State& state, CompareMode mode) {
  const image::FirmwareImage a = HexImage(0, 0);
  const image::FirmwareImage b = BinImage(1, 100);
  for (auto _ : state) benchmark::DoNotOptimize(CompareImages(a, b, mode).DifferenceCount());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

void BM_CompareHexBinUsedOnly(benchmark::State& state) { CompareHexBin(state, CompareMode::kUsedOnly); }
void BM_CompareHexBinWholeSpace(benchmark::State& state) { CompareHexBin(state, CompareMode::kWholeSpace); }
void BM_CompareHexBinFilledSpace(benchmark::State& state) { CompareHexBin(state, CompareMode::kFilledSpace); }

// Producing the text of 4 Mi difference lines, as the command-line tool streams them.
void BM_FormatReportLines(benchmark::State& state) {
  const image::FirmwareImage a = BinImage(0, 0);
  const image::FirmwareImage b = BinImage(1, 16);
  // As in BM_RangesOf4MiDifferences, the report is made before timing. The lambda sums the line
  // lengths so that each line's text is used.
  const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly);
  for (auto _ : state) {
    std::size_t bytes = 0;
    report.ForEachBodyLine([&bytes](std::string_view line) { bytes += line.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * report.BodyLineCount()));
}

// Registered with kImageSize as its argument and in real time, like BM_CompareEqualBin64MiB below,
// so the two figures can be read side by side.
BENCHMARK(bench::BM_LimitCompare)->Arg(kImageSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareEqualBin64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompareBin64MiBDifferingEvery16th)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareBin64MiBDifferingEvery16thWithSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangesOf4MiDifferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexHex64MiBDifferingEvery100th)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinUsedOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinWholeSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareHexBinFilledSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatReportLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::compare

BENCHMARK_MAIN();
