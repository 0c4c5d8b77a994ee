#pragma once

#include <string>
#include <string_view>

namespace duomira::platform {

// GBK's number among the Windows code pages.
inline constexpr unsigned kGbkCodePage = 936;

// Conversions between the program's UTF-8 and GBK (code page 936), the encoding of the
// settings file, the interface text table and of output asked for in GBK. A character
// that has no counterpart becomes "?", so a conversion never fails and never drops text.
// Only a system without GBK tables fails them: PlatformError "No GBK conversion available
// (iconv)", on Windows "... (code page 936)".
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// Throws that PlatformError when text cannot be converted to GBK here, so that a front end
// can refuse GBK output before it writes any.
void EnsureGbkAvailable();

}  // namespace duomira::platform
