#pragma once

#include <string>

namespace duomira::packer {

// Packs the text table file (UTF-8 name=value lines), converted to GBK and compressed, as
// entry 0 of the package appended to the executable, replacing a package already there.
// The executable is replaced whole, keeping its permission bits. Throws PlatformError
// when a file cannot be read or written, std::runtime_error when the table holds text
// that GBK cannot represent (the executable is then left as it was).
void PackInterfaceTexts(const std::string& executablePath, const std::string& textTablePath);

}  // namespace duomira::packer
