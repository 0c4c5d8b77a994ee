// Reading and writing a 16 MiB image in every form against Intel HEX on the same data: the
// writers make the file in memory, the readers read it from memory, so that the figures
// are the forms' own work, not the disk's. Dense random bytes at 0x08000000, as a build
// for a microcontroller's flash.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "image/c_array_writer.h"
#include "image/dfuse_reader.h"
#include "image/dfuse_writer.h"
#include "image/file_content.h"
#include "image/hex_dump_writer.h"
#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "image/ti_txt_reader.h"
#include "image/ti_txt_writer.h"
#include "image/uf2_reader.h"
#include "image/uf2_writer.h"
#include "image/vmem_reader.h"
#include "image/vmem_writer.h"

namespace duomira::image {
namespace {

// 16 MiB, or 16 777 216 bytes. Writers and readers both report this image size as bytes processed,
// whatever the size of the file.
constexpr std::size_t kImageSize = 16u << 20;
// Passed as the second argument of FormatUf2 for the UF2 kernels.
constexpr std::uint32_t kRp2040 = 0xE48BFF56;

const FirmwareImage& Image() {
  // Built on the first call only, as a function-local static. The generator seeded with 1 gives
  // the same bytes on every run, and each value is cut to its low 8 bits.
  static const FirmwareImage image = [] {
    platform::ByteBuffer bytes;
    bytes.resize(kImageSize);
    std::mt19937 random(1);
    for (std::size_t a = 0; a < kImageSize; ++a) bytes[a] = static_cast<std::uint8_t>(random());
    return FirmwareImage::FromBin(std::move(bytes), 0x08000000);
  }();
  return image;
}

using Writer = std::function<platform::ByteBuffer(const FirmwareImage&)>;
using Reader = std::function<ReadResult(std::span<const std::uint8_t>, FirmwareImage&)>;

// size keeps the file size of the last run. The "file MiB" counter divides it by 2^20, so a 32 MiB
// file made from the 16 MiB image shows 32.
void Write(benchmark::State& state, const Writer& write) {
  std::size_t size = 0;
  for (auto _ : state) {
    size = write(Image()).size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
  state.counters["file MiB"] = static_cast<double>(size) / (1 << 20);
}

void Read(benchmark::State& state, const Writer& write, const Reader& read) {
  // The file is made once, before timing, by the writer of the same form, so each run times only
  // the reader.
  const platform::ByteBuffer file = write(Image());
  // Each run makes a fresh image, page faults of its memory included, as a load does.
  for (auto _ : state) {
    FirmwareImage image;
    // Casting the result to bool hands its success to DoNotOptimize, and the next line does the
    // same for the runs, so neither the reading nor the image can be dropped.
    benchmark::DoNotOptimize(static_cast<bool>(read(file.bytes(), image)));
    benchmark::DoNotOptimize(image.runs().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kImageSize));
}

const Writer kHex = [](const FirmwareImage& image) { return FormatHexText(image); };
const Writer kUf2 = [](const FirmwareImage& image) { return FormatUf2(image, kRp2040); };
const Writer kDfuse = [](const FirmwareImage& image) { return FormatDfuse(image, std::nullopt); };
// Stored without a lambda, so FormatTiTxtText is called with the image alone.
const Writer kTiTxt = FormatTiTxtText;
// The two VMEM writers differ only in the first option, 32 against 8.
const Writer kVmem32 = [](const FirmwareImage& image) { return FormatVmemText(image, {32, ByteOrder::kBig}); };
const Writer kVmem8 = [](const FirmwareImage& image) { return FormatVmemText(image, {8, ByteOrder::kBig}); };

void BM_WriteHex(benchmark::State& state) { Write(state, kHex); }
void BM_WriteUf2(benchmark::State& state) { Write(state, kUf2); }
void BM_WriteDfuse(benchmark::State& state) { Write(state, kDfuse); }
void BM_WriteTiTxt(benchmark::State& state) { Write(state, kTiTxt); }
void BM_WriteVmem32(benchmark::State& state) { Write(state, kVmem32); }
void BM_WriteVmem8(benchmark::State& state) { Write(state, kVmem8); }
void BM_WriteCArray(benchmark::State& state) {
  Write(state, [](const FirmwareImage& image) { return FormatCArrayText(image, "fw", CArrayLayout::kRuns, false); });
}
void BM_WriteHexDump(benchmark::State& state) { Write(state, FormatHexDump); }

void BM_ReadHex(benchmark::State& state) {
  // Readers that take text get the file through AsText. Each reader in this file is passed 0 as
  // its third argument.
  Read(state, kHex, [](std::span<const std::uint8_t> file, FirmwareImage& image) { return ReadHexText(AsText(file), image, 0); });
}
void BM_ReadUf2(benchmark::State& state) {
  Read(state, kUf2,
       [](std::span<const std::uint8_t> file, FirmwareImage& image) { return ReadUf2Image(file, image, 0, std::nullopt); });
}
void BM_ReadDfuse(benchmark::State& state) {
  Read(state, kDfuse,
       [](std::span<const std::uint8_t> file, FirmwareImage& image) { return ReadDfuseImage(file, image, 0, std::nullopt); });
}
void BM_ReadTiTxt(benchmark::State& state) {
  Read(state, kTiTxt,
       [](std::span<const std::uint8_t> file, FirmwareImage& image) { return ReadTiTxtText(AsText(file), image, 0); });
}
void BM_ReadVmem32(benchmark::State& state) {
  Read(state, kVmem32, [](std::span<const std::uint8_t> file, FirmwareImage& image) {
    return ReadVmemText(AsText(file), image, 0, {std::nullopt, ByteOrder::kBig});
  });
}
void BM_ReadVmem8(benchmark::State& state) {
  // Reads with the same options as BM_ReadVmem32, std::nullopt first, so the two kernels differ
  // only in the file that kVmem32 or kVmem8 made.
  Read(state, kVmem8, [](std::span<const std::uint8_t> file, FirmwareImage& image) {
    return ReadVmemText(AsText(file), image, 0, {std::nullopt, ByteOrder::kBig});
  });
}

// None of these uses real time, so the figures are CPU time.
BENCHMARK(BM_WriteHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteUf2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteDfuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTiTxt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteVmem32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteVmem8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteHexDump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUf2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDfuse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTiTxt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadVmem32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadVmem8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::image

BENCHMARK_MAIN();
