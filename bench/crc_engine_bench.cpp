// Kernels of the CRC engine: the bytes per second of every 32-bit model of the catalogue
// over 8 MiB against reading them (BM_LimitRead), and what a run of repeated bytes (the fill of a gap) and a new engine cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "checksum/algorithm.h"
#include "checksum/crc_catalogue.h"
#include "checksum/crc_engine.h"
#include "limit_reference.h"

namespace duomira::checksum {
namespace {

constexpr std::size_t kInputSize = 8u << 20;

const std::vector<std::uint8_t>& Input() {
  static const std::vector<std::uint8_t> input = [] {
    std::vector<std::uint8_t> bytes(kInputSize);
    for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12));
    return bytes;
  }();
  return input;
}

void Throughput(benchmark::State& state, const Algorithm& algorithm) {
  const std::vector<std::uint8_t>& input = Input();
  for (auto _ : state) benchmark::DoNotOptimize(algorithm.Compute(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void RepeatedRun(benchmark::State& state) {
  const CrcEngine engine({32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0});
  std::uint64_t reg = engine.Start();
  for (auto _ : state) {
    reg = engine.UpdateRepeated(reg, 0xFF, static_cast<std::uint64_t>(state.range(0)));
    benchmark::DoNotOptimize(reg);
  }
}

void NewEngine(benchmark::State& state) {
  for (auto _ : state) {
    const CrcEngine engine({32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0});
    benchmark::DoNotOptimize(engine.Start());
  }
}

BENCHMARK(bench::BM_LimitRead)->Arg(kInputSize)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RepeatedRun)->Arg(16)->Arg(4096)->Arg(1 << 20)->Arg(std::int64_t{1} << 32);
BENCHMARK(NewEngine);

// Every algorithm whose value has 32 bits: the catalogue's 32-bit models (CRC-32/ISO-HDLC by
// zlib, the others by the engine), the STM32 unit and the 32-bit sums.
const bool kRegistered = [] {
  for (const Algorithm& algorithm : Algorithms()) {
    if (algorithm.CheckValue().bits() != 32) continue;
    // Wall time: long inputs go half to each core.
    benchmark::RegisterBenchmark(("Throughput/" + algorithm.name()).c_str(), Throughput, algorithm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
}  // namespace duomira::checksum

BENCHMARK_MAIN();
