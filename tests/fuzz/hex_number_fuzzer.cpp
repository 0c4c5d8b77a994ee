// A fill or base text of any bytes: ParseHexDigits reads it as std::from_chars reads
// hexadecimal into 32 bits (ParseAddress also after "0x"), and the loader, under each of its
// format choices, either takes the text as the fill of a HEX file (rejecting values beyond
// 00-FF) or uses it for a BIN file only where it is a fill.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "image/hex_number.h"
#include "image/image_loader.h"
#include "property_check.h"
#include "support/temp_dir.h"

namespace {

using namespace duomira;

struct Choice {
  const char* fileName;
  int formatIndex;
  bool readsHex;
};

// By extension in any letter case, forced either way, and indexes beyond the three.
constexpr Choice kChoices[] = {
    {"fw.hex", 0, true},  {"FW.Hex", 0, true},   {"fw.bin", 0, false},  {"fw.bin", 2, true},
    {"fw.hex", 1, false}, {"fw.hex", 11, false}, {"fw.hex", -1, false},
};

// One byte defined at 0001, so address 0000 takes the fill.
constexpr std::string_view kHexText = ":01000100AB53\r\n:00000001FF\r\n";

const test::TempDir& Folder() {
  static const test::TempDir dir;
  [[maybe_unused]] static const bool written = [] {
    for (const Choice& choice : kChoices) dir.Write(choice.fileName, kHexText);
    return true;
  }();
  return dir;
}

std::optional<std::uint32_t> HexValue(std::string_view text) {
  std::uint32_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const std::optional<std::uint32_t> value = HexValue(text);
  FUZZ_CHECK(image::ParseHexDigits(text) == value);
  const bool prefixed = text.starts_with("0x") || text.starts_with("0X");
  FUZZ_CHECK(image::ParseAddress(text) == (prefixed ? HexValue(text.substr(2)) : value));

  const bool fillInRange = value && *value <= 0xFF;
  for (const Choice& choice : kChoices) {
    fuzz::RecordingSink sink;
    const std::optional<image::FirmwareImage> image = image::LoadImageFile(
        {std::string(image::kFile1Label), Folder().File(choice.fileName), image::FormatChoiceFromIndex(choice.formatIndex), text},
        sink);
    if (!choice.readsHex) {
      FUZZ_CHECK(image && image->format() == image::FileFormat::kBin && sink.messages.empty());
      FUZZ_CHECK(image->fill() == (fillInRange ? *value : 0));
    } else if (fillInRange) {
      FUZZ_CHECK(image && image->format() == image::FileFormat::kHex && sink.messages.empty());
      FUZZ_CHECK(image->fill() == *value);
    } else {
      FUZZ_CHECK(!image);
      FUZZ_CHECK(sink.messages == std::vector<std::string>{"文件1填充值错误,填充值范围：00-FF"});
    }
  }
  return 0;
}
