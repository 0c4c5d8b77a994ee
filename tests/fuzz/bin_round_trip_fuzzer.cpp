// Any image written as a BIN file from any base at or below its lowest address loads back
// as a BIN at that base holding each defined byte at its address and the image's fill in
// every gap.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_input.h"
#include "image/bin_writer.h"
#include "image/hex_number.h"
#include "image/image_loader.h"
#include "property_check.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  static const test::TempDir dir;
  const std::string file = dir.File("image.bin");
  for (const image::FirmwareImage& image : fuzz::InputImages(data, size)) {
    const auto range = image.range();
    // From somewhat below the lowest address, as far as the files stay small.
    const std::uint32_t below = size == 0 ? 0 : data[size - 1] % 19;
    const std::uint32_t base = range ? (range->first >= below ? range->first - below : 0) : 0;
    if (range && std::uint64_t{range->last} - base >= fuzz::kLargestImage) continue;
    image::SaveBinFile(image, file, base);

    fuzz::RecordingSink sink;
    const std::optional<image::FirmwareImage> loaded = image::LoadImageFile(
        {std::string(image::kFile1Label), file, image::FileFormat::kBin, "", image::FormatAddress(base)}, sink);
    FUZZ_CHECK(loaded && sink.messages.empty());
    FUZZ_CHECK(loaded->format() == image::FileFormat::kBin);
    if (!range) {
      FUZZ_CHECK(loaded->empty());
      continue;
    }
    FUZZ_CHECK(loaded->runs().size() == 1);
    const image::AddressRun& written = loaded->runs().front();
    FUZZ_CHECK(written.start == base && written.last() == range->last);
    std::uint64_t at = base;
    for (const image::AddressRun& run : image.runs()) {
      for (; at < run.start; ++at) FUZZ_CHECK(written.bytes[at - base] == image.fill());
      for (std::size_t k = 0; k < run.bytes.size(); ++k, ++at) FUZZ_CHECK(written.bytes[at - base] == run.bytes[k]);
    }
  }
  return 0;
}
