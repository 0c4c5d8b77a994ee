// Kernels of writing Intel HEX: the text of a dense BIN image and of a HEX image whose
// defined bytes come in runs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "image/hex_writer.h"
#include "image/image_builder.h"

namespace duomira::image {
namespace {

constexpr std::size_t kImageSize = 16u << 20;

FirmwareImage Image(ImageKind kind) {
  platform::ByteBuffer bytes;
  bytes.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a) bytes[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12));
  if (kind == ImageKind::kBin) return FirmwareImage::FromBin(std::move(bytes), 0);
  // Runs of 1000 defined bytes with gaps of 24, so records start off the 16-byte grid.
  ImageBuilder builder;
  for (std::size_t a = 0; a < kImageSize; a += 1024) builder.Define(static_cast<std::uint32_t>(a), {bytes.data() + a, 1000});
  return std::move(builder).Build(FileFormat::kHex, 0xFF);
}

void FormatHex(benchmark::State& state, ImageKind kind) {
  const FirmwareImage image = Image(kind);
  std::size_t size = 0;
  for (auto _ : state) {
    size = FormatHexText(image).size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_FormatHexOfBinImage(benchmark::State& state) { FormatHex(state, ImageKind::kBin); }
void BM_FormatHexOfHexImageWithGaps(benchmark::State& state) { FormatHex(state, ImageKind::kRecords); }

BENCHMARK(BM_FormatHexOfBinImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatHexOfHexImageWithGaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::image

BENCHMARK_MAIN();
