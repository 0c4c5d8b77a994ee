#include "image/bin_writer.h"

#include <cassert>

#include "image/bin_form.h"
#include "platform/file_replace.h"

namespace duomira::image {

void SaveBinFile(const FirmwareImage& image, const std::string& fileName, std::uint32_t base) {
  assert(image.empty() || base <= image.range()->first);
  // A source cut short before the write is caught at its end; one cut short during it
  // fails the write itself.
  image.EnsureIntact();
  platform::ReplaceFileContents(fileName, [&image, base](platform::ContentSink& sink) {
    if (image.empty()) return image.EnsureIntact();
    FillBlocks fills(image.fill());
    const auto write = [&sink](const std::uint8_t* bytes, std::size_t length) { sink.Write({bytes, length}); };
    WalkBinForm(image, AddressRange{base, image.range()->last}, write, [&](std::uint64_t count) { fills.Write(count, write); });
  });
}

}  // namespace duomira::image
