#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "package/text_table.h"

namespace duomira::package {

// The package entries that hold the window's text table: in Chinese, and in English.
inline constexpr std::int32_t kInterfaceTextsEntry = 0;
inline constexpr std::int32_t kEnglishInterfaceTextsEntry = 1;

// Names in the text table.
inline constexpr std::string_view kOpenKey = "Open";
inline constexpr std::string_view kSaveAsBinKey = "SaveAsBin";
inline constexpr std::string_view kSaveAsHexKey = "SaveAsHex";
inline constexpr std::string_view kSaveAsSrecKey = "SaveAsSrec";
inline constexpr std::string_view kCompareKey = "Compare";
inline constexpr std::string_view kHelpKey = "Help";
inline constexpr std::string_view kCompareCaptionKey = "fgCompareCaption";
inline constexpr std::string_view kCompareString0Key = "fgCompareString0";
inline constexpr std::string_view kCompareString1Key = "fgCompareString1";
inline constexpr std::string_view kCompareString2Key = "fgCompareString2";
inline constexpr std::string_view kDisAsmInfoKey = "DisAsmInfo";
inline constexpr std::string_view kDisAsmUrlKey = "DisAsmURL";

// The text table in entry `entryIndex` of the package appended to the executable, still
// in GBK. Empty when there is no such entry or it does not decode, without a message.
// Throws PlatformError when the executable cannot be read.
TextTable LoadInterfaceTexts(const std::string& executablePath, std::int32_t entryIndex);

}  // namespace duomira::package
