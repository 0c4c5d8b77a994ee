// The command-line tool's side of a long report: 1 Mi difference lines gathered into
// blocks and written to a stream, in UTF-8 and in GBK.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <streambuf>

#include "cli/text_output.h"
#include "compare/image_comparison.h"

namespace duomira::cli {
namespace {

constexpr std::size_t kImageSize = 16u << 20;

// Counts what it is given and keeps nothing, as a file on a fast disk would.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t count = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++count;
    return c;
  }
};

image::FirmwareImage BinImage(std::uint8_t seed) {
  platform::ByteBuffer bytes;
  bytes.resize(kImageSize);
  for (std::size_t a = 0; a < kImageSize; ++a)
    bytes[a] = static_cast<std::uint8_t>(a * 131 + (a >> 12) + (a % 16 == 0 ? seed : 0));
  return image::FirmwareImage::FromBin(std::move(bytes), 0);
}

void WriteReport(benchmark::State& state, TextEncoding encoding) {
  const image::FirmwareImage a = BinImage(0);
  const image::FirmwareImage b = BinImage(1);
  const compare::DifferenceReport report = compare::CompareImages(a, b, compare::CompareMode::kUsedOnly);
  CountingBuffer sink;
  std::ostream stream(&sink);
  for (auto _ : state) {
    TextOutput output(stream, encoding);
    report.ForEachBodyLine([&output](std::string_view line) { output.Line(line); });
    output.Flush();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * report.BodyLineCount()));
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.count));
}

void BM_WriteReportUtf8(benchmark::State& state) { WriteReport(state, TextEncoding::kUtf8); }
void BM_WriteReportGbk(benchmark::State& state) { WriteReport(state, TextEncoding::kGbk); }

BENCHMARK(BM_WriteReportUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReportGbk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duomira::cli

BENCHMARK_MAIN();
