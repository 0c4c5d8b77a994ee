// Kernels of reading Motorola S-records: decoding record lines into an image, in S2 and S3
// records of 16 and 32 bytes (S2 also on one thread, where the others read large texts in
// two halves at once), beside the same image as Intel HEX for reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "image/srec_reader.h"
#include "image/srec_writer.h"

namespace duomira::image {
namespace {

constexpr std::size_t kImageSize = 16u << 20;

// A dense image from `base` on, as the writers make it.
FirmwareImage DenseImage(std::uint32_t base) {
  static std::vector<std::uint8_t> data = [] {
    std::vector<std::uint8_t> bytes(kImageSize);
    std::mt19937 random(1);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
  }();
  platform::ByteBuffer buffer;
  buffer.resize(data.size());
  std::copy(data.begin(), data.end(), buffer.data());
  return FirmwareImage::FromBin(std::move(buffer), base);
}

std::string AsString(const platform::ByteBuffer& text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

// S3 records of 32 bytes, as objcopy --srec-len=32 writes them; the writer makes 16.
std::string Srec32(std::uint32_t base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const FirmwareImage image = DenseImage(base);
  const std::uint8_t* bytes = image.runs().front().bytes.data();
  std::string text;
  for (std::size_t a = 0; a < kImageSize; a += 32) {
    const std::uint32_t address = base + static_cast<std::uint32_t>(a);
    std::uint8_t sum = 0;
    std::string line = "S3";
    const auto put = [&](std::uint8_t b) {
      sum = static_cast<std::uint8_t>(sum + b);
      line += kDigits[b >> 4];
      line += kDigits[b & 15];
    };
    put(4 + 32 + 1);
    for (int shift = 24; shift >= 0; shift -= 8) put(static_cast<std::uint8_t>(address >> shift));
    for (std::size_t k = 0; k < 32; ++k) put(bytes[a + k]);
    put(static_cast<std::uint8_t>(~sum));
    text += line + "\r\n";
  }
  return text;
}

template <class Read>
void ReadText(benchmark::State& state, const std::string& text, Read read) {
  // Each run makes a fresh image, page faults of its memory included, as a load does.
  for (auto _ : state) {
    FirmwareImage image;
    benchmark::DoNotOptimize(static_cast<bool>(read(text, image)));
    benchmark::DoNotOptimize(image.runs().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

ReadResult Srec(const std::string& text, FirmwareImage& image) { return ReadSrecText(text, image, 0xFF); }
ReadResult SrecOnOneThread(const std::string& text, FirmwareImage& image) {
  return ReadSrecText(text, image, 0xFF, std::numeric_limits<std::size_t>::max());
}
ReadResult Hex(const std::string& text, FirmwareImage& image) { return ReadHexText(text, image, 0xFF); }

void BM_ReadSrecS2With16ByteRecords(benchmark::State& state) { ReadText(state, AsString(FormatSrecText(DenseImage(0))), Srec); }
void BM_ReadSrecS2With16ByteRecordsOnOneThread(benchmark::State& state) {
  ReadText(state, AsString(FormatSrecText(DenseImage(0))), SrecOnOneThread);
}
void BM_ReadSrecS3With16ByteRecords(benchmark::State& state) {
  ReadText(state, AsString(FormatSrecText(DenseImage(0x08000000))), Srec);
}
void BM_ReadSrecS3With32ByteRecords(benchmark::State& state) { ReadText(state, Srec32(0x08000000), Srec); }
void BM_ReadHexOfTheSameImage(benchmark::State& state) { ReadText(state, AsString(FormatHexText(DenseImage(0x08000000))), Hex); }

BENCHMARK(BM_ReadSrecS2With16ByteRecords)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSrecS2With16ByteRecordsOnOneThread)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSrecS3With16ByteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSrecS3With32ByteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHexOfTheSameImage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::image

BENCHMARK_MAIN();
