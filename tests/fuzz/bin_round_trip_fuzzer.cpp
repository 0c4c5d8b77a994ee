// Any image written as a BIN file loads back as BIN with its Data unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "image/bin_writer.h"
#include "image/image_loader.h"
#include "property_check.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  static const test::TempDir dir;
  const std::string file = dir.File("image.bin");
  for (const image::TFirmwareImage& image : fuzz::InputImages(data, size)) {
    image::SaveBinFile(image, file);
    image::TFirmwareImage loaded;
    fuzz::RecordingSink sink;
    FUZZ_CHECK(image::LoadImageFile(image::kFile1Label, file, loaded, "", image::kFormatBin, sink));
    FUZZ_CHECK(sink.messages.empty());
    FUZZ_CHECK(loaded.Kind == image::ikBin);
    FUZZ_CHECK(loaded.MinAddr == 0);
    FUZZ_CHECK(loaded.MaxAddr == static_cast<std::uint32_t>(image.Data.size() - 1));
    FUZZ_CHECK(loaded.Data.size() == image.Data.size());
    FUZZ_CHECK(image.Data.empty() || std::memcmp(loaded.Data.data(), image.Data.data(), image.Data.size()) == 0);
  }
  return 0;
}
