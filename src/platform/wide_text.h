#pragma once

#include <string>
#include <string_view>

namespace duomira::platform {

// The program's UTF-8 text as the UTF-16 of the Windows calls (file names, the command
// line), and back. Windows only. Bytes that are no UTF-8 become U+FFFD, and unpaired
// surrogates on the way back the same.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace duomira::platform
