#pragma once

#include <string>
#include <string_view>

namespace duomira::platform {

// Conversions between the program's UTF-8 and GBK (code page 936), the encoding of the
// settings file, the interface text table and of output asked for in GBK. A character
// that has no counterpart becomes "?", so a conversion never fails and never drops text.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

}  // namespace duomira::platform
