#pragma once

#include <optional>
#include <string>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as a DfuSe file: the prefix, one target (of the image's alternate setting, else
// 0, unnamed) with an element per run of defined bytes, and the DFU suffix with DfuSe's
// version 0x011A, the CRC, and the vendor and product given, else the image's own, else the
// STM32 system bootloader's 0483:DF11 (the release is the image's, else FFFF: any). Throws
// PlatformError "Stream read error" when the image maps a file that was cut short meanwhile.
platform::ByteBuffer FormatDfuse(const FirmwareImage& image, std::optional<UsbIds> device);

// FormatDfuse written to a file through the safe replace, block by block. Platform errors:
// "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveDfuseFile(const FirmwareImage& image, const std::string& fileName, std::optional<UsbIds> device);

}  // namespace duomira::image
