#pragma once

#include <string>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// The image as a Verilog memory file for $readmemh: lines of an "@ADDR" word address in 8
// hexadecimal digits and up to 16 bytes of words, each word's upper-case digits in the
// byte order chosen, separated by blanks; CR LF after every line. Words are `words.bits`
// wide (32 where unset) at addresses aligned to their width; the addresses of a word that
// the image leaves undefined hold its fill. A line starts wherever the words before it
// leave off. Throws PlatformError "Stream read error" when the image maps a file that was
// cut short meanwhile.
platform::ByteBuffer FormatVmemText(const FirmwareImage& image, const VmemWords& words);

// FormatVmemText written to a file through the safe replace, block by block. Platform
// errors: "Cannot create file NAME", "Stream write error", "Stream read error"; on each the
// existing file stays as it was.
void SaveVmemFile(const FirmwareImage& image, const std::string& fileName, const VmemWords& words);

}  // namespace duomira::image
