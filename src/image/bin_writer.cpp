#include "image/bin_writer.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/file_replace.h"

namespace duomira::image {
namespace {

constexpr std::size_t kFillBlock = 1 << 20;

// Writes `count` fill bytes from a block made once per file.
class FillWriter {
 public:
  explicit FillWriter(std::uint8_t fill) : fill_(fill) {}

  void Write(platform::ContentSink& sink, std::uint64_t count) {
    if (count == 0) return;
    if (block_.size() < std::min<std::uint64_t>(count, kFillBlock)) {
      block_.assign(static_cast<std::size_t>(std::min<std::uint64_t>(count, kFillBlock)), fill_);
    }
    for (; count != 0;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, block_.size()));
      sink.Write({block_.data(), n});
      count -= n;
    }
  }

 private:
  std::uint8_t fill_;
  std::vector<std::uint8_t> block_;
};

}  // namespace

void SaveBinFile(const FirmwareImage& image, const std::string& fileName, std::uint32_t base) {
  assert(image.empty() || base <= image.range()->first);
  // A source cut short before the write is caught at its end; one cut short during it
  // fails the write itself.
  image.EnsureIntact();
  platform::ReplaceFileContents(fileName, [&image, base](platform::ContentSink& sink) {
    FillWriter fill(image.fill());
    std::uint64_t at = base;
    for (const AddressRun& run : image.runs()) {
      fill.Write(sink, run.start - at);
      sink.Write(run.bytes);
      at = run.end();
    }
    image.EnsureIntact();
  });
}

}  // namespace duomira::image
