#include "image/bin_writer.h"

#include "platform/file_replace.h"

namespace duomira::image {

void SaveBinFile(const TFirmwareImage& image, const std::string& fileName) {
  platform::ReplaceFileContents(fileName, image.Data.bytes());
}

}  // namespace duomira::image
