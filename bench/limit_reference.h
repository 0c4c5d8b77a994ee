// The limit reference of the kernels: what memory allows for the same bytes, measured in
// the same run. A kernel that sets its bytes processed is read against these.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace duomira::bench {

// Reading every byte once: a sum of 64-bit words, which the compiler vectorises.
inline void BM_LimitRead(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint64_t> words(size / 8, 0x0123456789ABCDEFull);
  for (auto _ : state) {
    std::uint64_t sum = 0;
    for (const std::uint64_t word : words) sum += word;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Reading two buffers of the size given and comparing them: memcmp of equal bytes.
inline void BM_LimitCompare(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> a(size, 0x5A);
  const std::vector<std::uint8_t> b(size, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), size));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Writing bytes that were read: memcpy into a buffer already touched.
inline void BM_LimitCopy(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> from(size, 0x5A);
  std::vector<std::uint8_t> to(size, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace duomira::bench
