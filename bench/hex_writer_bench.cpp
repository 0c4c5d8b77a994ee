// Kernels of writing Intel HEX: the text of a dense BIN image and of a HEX image whose
// used bytes come in runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "image/hex_writer.h"

namespace duomira::image {
namespace {

constexpr std::size_t kImageSize = 16u << 20;

TFirmwareImage Image(TImageKind kind) {
  TFirmwareImage image;
  image.Data.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a) image.Data[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12));
  image.MinAddr = 0;
  image.MaxAddr = kImageSize - 1;
  image.Kind = kind;
  if (kind == ikHex) {
    // Runs of 1000 used bytes with gaps of 24, so records start off the 16-byte grid.
    image.Used.resize(kImageSize);
    for (std::size_t a = 0; a < kImageSize; ++a) image.Used[a] = a % 1024 < 1000 ? 1 : 0;
  }
  return image;
}

void FormatHex(benchmark::State& state, TImageKind kind) {
  const TFirmwareImage image = Image(kind);
  std::size_t size = 0;
  for (auto _ : state) {
    size = FormatHexText(image).size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_FormatHexOfBinImage(benchmark::State& state) { FormatHex(state, ikBin); }
void BM_FormatHexOfHexImageWithGaps(benchmark::State& state) { FormatHex(state, ikHex); }

BENCHMARK(BM_FormatHexOfBinImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatHexOfHexImageWithGaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::image

BENCHMARK_MAIN();
