#pragma once

#include <string>

namespace duomira::platform {

// The reason behind a Windows error code (GetLastError) in the words the C library uses for
// the same failure on Linux ("Permission denied"), so that detail lines read alike on both
// systems and in every language Windows runs in. Windows only.
std::string WindowsErrorText(unsigned long code);

}  // namespace duomira::platform
