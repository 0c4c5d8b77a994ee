#include "image/bin_writer.h"

#include "platform/file_replace.h"

namespace duomira::image {

void SaveBinFile(const TFirmwareImage& image, const std::string& fileName) {
  // A source cut short before the write is caught here, one cut short during it fails the write.
  image.Data.EnsureIntact();
  platform::ReplaceFileContents(fileName, image.Data.bytes());
}

}  // namespace duomira::image
