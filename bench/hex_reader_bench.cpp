// Kernels of reading Intel HEX: decoding record lines into an image, in records of 16 and
// 32 bytes and with the records in shuffled order, on one thread and on two; and decoding
// the digit pairs of records with each pair decoder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "image/hex_pairs.h"
#include "image/hex_reader.h"

namespace duomira::image {
namespace {

constexpr std::size_t kImageSize = 16u << 20;

std::string RecordLine(std::uint8_t type, std::uint16_t offset, const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = ":";
  std::uint8_t sum = 0;
  const auto put = [&](std::uint8_t b) {
    sum = static_cast<std::uint8_t>(sum + b);
    line += kDigits[b >> 4];
    line += kDigits[b & 15];
  };
  put(static_cast<std::uint8_t>(count));
  put(static_cast<std::uint8_t>(offset >> 8));
  put(static_cast<std::uint8_t>(offset));
  put(type);
  for (std::size_t k = 0; k < count; ++k) put(bytes[k]);
  put(static_cast<std::uint8_t>(-sum));
  return line + "\r\n";
}

// A dense image from address 0 as HEX text; each data record is preceded by its
// extended linear address record when shuffled, so that every order means the same.
std::string HexText(std::size_t recordSize, bool shuffled, std::size_t imageSize = kImageSize) {
  std::vector<std::uint8_t> data(imageSize);
  std::mt19937 random(1);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  std::vector<std::string> records;
  for (std::size_t a = 0; a < imageSize; a += recordSize) {
    const std::uint8_t upper[2] = {static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16)};
    std::string record = RecordLine(0x00, static_cast<std::uint16_t>(a), data.data() + a, recordSize);
    if (shuffled || a % 0x10000 == 0) record = RecordLine(0x04, 0, upper, 2) + record;
    records.push_back(std::move(record));
  }
  if (shuffled) std::shuffle(records.begin(), records.end(), random);
  std::string text;
  for (const std::string& record : records) text += record;
  return text + ":00000001FF\r\n";
}

constexpr std::size_t kOneThread = std::numeric_limits<std::size_t>::max();

void ReadHex(benchmark::State& state, std::size_t recordSize, bool shuffled, std::size_t twoHalvesFrom = kTwoHalvesFrom) {
  const std::string text = HexText(recordSize, shuffled);
  // Each run makes a fresh image, page faults of its memory included, as a load does.
  for (auto _ : state) {
    FirmwareImage image;
    benchmark::DoNotOptimize(ReadHexText(text, image, 0xFF, twoHalvesFrom));
    benchmark::DoNotOptimize(image.runs().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadHex16ByteRecords(benchmark::State& state) { ReadHex(state, 16, false); }
void BM_ReadHex16ByteRecordsOnOneThread(benchmark::State& state) { ReadHex(state, 16, false, kOneThread); }
void BM_ReadHex32ByteRecords(benchmark::State& state) { ReadHex(state, 32, false); }
void BM_ReadHexShuffled(benchmark::State& state) { ReadHex(state, 16, true); }

// The digit pairs of the records of 16 data bytes (count, address, type, data, checksum),
// record after record, with decoder state.range(0) of PairDecoders().
void BM_DecodePairsOf16ByteRecords(benchmark::State& state) {
  const PairDecoder& decoder = PairDecoders()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(decoder.name);
  const std::string text = HexText(16, false);
  std::vector<const char*> records;
  for (std::size_t at = text.find(":10"); at != std::string::npos; at = text.find(":10", at + 1))
    records.push_back(text.data() + at + 1);
  std::uint8_t bytes[32];
  for (auto _ : state) {
    unsigned sums = 0;
    for (const char* record : records) sums += decoder.decode(record, 21, bytes, DigitCase::kUpper).sum;
    benchmark::DoNotOptimize(sums);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * records.size() * 42));
}

// Where reading in two halves starts to pay: images of state.range(0) KiB, read on one
// thread (range(1) 0) and in two halves (1), in wall time.
void BM_ReadHexOfSize(benchmark::State& state) {
  const std::string text = HexText(16, false, static_cast<std::size_t>(state.range(0)) << 10);
  const std::size_t twoHalvesFrom = state.range(1) != 0 ? 0 : kOneThread;
  for (auto _ : state) {
    FirmwareImage image;
    benchmark::DoNotOptimize(ReadHexText(text, image, 0xFF, twoHalvesFrom));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ReadHex16ByteRecords)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHex16ByteRecordsOnOneThread)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHex32ByteRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHexShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHexOfSize)->ArgsProduct({{64, 128, 256, 512, 1024, 2048}, {0, 1}})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodePairsOf16ByteRecords)
    ->DenseRange(0, static_cast<int>(PairDecoders().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::image

BENCHMARK_MAIN();
