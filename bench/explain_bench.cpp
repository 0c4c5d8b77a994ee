// What explaining a comparison costs: naming 1 Mi differences by symbol against listing
// them bare, reading the symbols of an ELF file of 100 000 symbols, and a 64 MiB comparison
// that ignores 1000 ranges against one that ignores none. Each pair runs in one program, so
// that the reference shares the machine's state; on a busy machine take turns:
//   explain_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=10
//                 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "compare/image_comparison.h"
#include "compare/lines_report.h"
#include "image/address_set.h"
#include "platform/text_sink.h"
#include "support/elf_files.h"
#include "symbols/elf_symbols.h"

namespace duomira::compare {
namespace {

// Takes the report and keeps nothing, so that the writing is what is measured.
class DiscardingSink : public platform::TextSink {
 public:
  char* Reserve(std::size_t maxLength) override {
    if (room_.size() < maxLength) room_.resize(maxLength);
    return room_.data();
  }
  void Commit(char* end) override { written_ += static_cast<std::size_t>(end - room_.data()); }
  std::size_t written() const { return written_; }

 private:
  std::vector<char> room_;
  std::size_t written_ = 0;
};

image::FirmwareImage Bin(std::size_t size, std::uint8_t add) {
  platform::ByteBuffer bytes;
  bytes.resize(size);
  for (std::size_t a = 0; a < size; ++a) bytes[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12) + add);
  return image::FirmwareImage::FromBin(std::move(bytes), 0x08000000);
}

// 1 Mi addresses at 0x08000000 in functions of 64 bytes, each followed by 16 bytes of
// padding in .text.
symbols::SymbolTable Functions(std::uint32_t size) {
  std::string names = ".text";
  std::vector<symbols::Section> sections = {{0, 5, 0x08000000, size, 0x08000000}};
  std::vector<symbols::Symbol> symbols;
  for (std::uint32_t at = 0; at + 64 <= size; at += 80) {
    const std::string name = "function_" + std::to_string(at);
    symbols.push_back({static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(name.size()), 0x08000000 + at, 64,
                       symbols::SymbolType::kFunction, symbols::Binding::kGlobal, 0});
    names += name;
  }
  return symbols::SymbolTable(std::move(names), std::move(sections), std::move(symbols));
}

constexpr std::size_t kDifferences = 1 << 20;

void ListLines(benchmark::State& state, bool named) {
  const image::FirmwareImage a = Bin(kDifferences, 0);
  const image::FirmwareImage b = Bin(kDifferences, 1);  // every byte differs
  const symbols::SymbolTable table = Functions(kDifferences);
  const BuildSymbols builds{&table, &table};
  for (auto _ : state) {
    const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly);
    DiscardingSink out;
    WriteLinesReport(report, out, std::nullopt, named ? &builds : nullptr);
    benchmark::DoNotOptimize(out.written());
  }
  state.counters["lines"] = static_cast<double>(kDifferences);
}

void BM_List1MiDifferences(benchmark::State& state) { ListLines(state, false); }
void BM_List1MiDifferencesWithSymbols(benchmark::State& state) { ListLines(state, true); }

void BM_ReadSymbolsOf100000(benchmark::State& state) {
  test::ElfFile elf(false, false);
  constexpr std::uint64_t kCode = 100000 * 8;
  const std::uint64_t text = elf.Append(std::vector<std::uint8_t>(kCode, 0x55));
  elf.Add(test::ElfFile::Segment{1, text, 0x08000000, 0x08000000, kCode, kCode});
  elf.Add(test::ElfFile::Section{".text", 1, 0x6, 0x08000000, text, kCode});
  for (std::uint64_t k = 0; k < 100000; ++k) {
    // Shuffled a little, and a weak alias now and then, as a linker leaves them.
    const std::uint64_t at = (k * 7919) % 100000;
    elf.Add(test::ElfFile::Symbol{"symbol_" + std::to_string(k), 0x08000001 + at * 8, 8,
                                  static_cast<std::uint8_t>(k % 10 == 0 ? 0x22 : 0x12), 1});
  }
  const std::string file = elf.Bytes();
  const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  for (auto _ : state) {
    const symbols::SymbolsRead read = symbols::ReadElfSymbols(content);
    benchmark::DoNotOptimize(read.table->symbols().size());
  }
}

void Compare64MiB(benchmark::State& state, std::size_t ignoredRanges) {
  constexpr std::size_t kSize = 64u << 20;
  const image::FirmwareImage a = Bin(kSize, 0);
  image::FirmwareImage b = Bin(kSize, 0);
  std::vector<image::AddressRange> ranges;
  for (std::size_t k = 0; k < ignoredRanges; ++k) {
    const auto first = static_cast<std::uint32_t>(0x08000000 + k * (kSize / ignoredRanges));
    ranges.push_back({first, first + 63});
  }
  const image::AddressSet ignored(std::move(ranges));
  for (auto _ : state) {
    const DifferenceReport report = CompareImages(a, b, CompareMode::kUsedOnly, ReportDetail::kTotals, ignored);
    benchmark::DoNotOptimize(report.Totals());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_CompareEqual64MiB(benchmark::State& state) { Compare64MiB(state, 0); }
void BM_CompareEqual64MiBIgnoring1000Ranges(benchmark::State& state) { Compare64MiB(state, 1000); }

BENCHMARK(BM_List1MiDifferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List1MiDifferencesWithSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSymbolsOf100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareEqual64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareEqual64MiBIgnoring1000Ranges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::compare

BENCHMARK_MAIN();
