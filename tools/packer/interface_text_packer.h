#pragma once

#include <string>
#include <vector>

namespace duomira::packer {

// Packs the text table files (UTF-8 name=value lines), each converted to GBK and
// compressed, as the entries of the package appended to the executable, the first as
// entry 0, replacing a package already there. The executable is replaced whole, keeping
// its permission bits. Throws PlatformError when a file cannot be read or written,
// std::runtime_error when a table holds text that GBK cannot represent (the executable is
// then left as it was).
void PackInterfaceTexts(const std::string& executablePath, const std::vector<std::string>& textTablePaths);

}  // namespace duomira::packer
