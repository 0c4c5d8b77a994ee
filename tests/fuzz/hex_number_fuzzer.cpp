// A fill text of any bytes: ParseHexNumber reads it as std::from_chars reads hexadecimal
// into 32 bits, and the loader, under each of its format choices, either takes the text as
// the fill of a HEX file (rejecting values beyond 00-FF) or ignores it for a BIN file.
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

struct FormatChoice {
  const char* fileName;
  std::int32_t formatIndex;
  bool readsHex;
};

// By extension in any letter case, forced either way, and indexes beyond the three.
constexpr FormatChoice kChoices[] = {
    {"fw.hex", image::kFormatByExtension, true}, {"FW.Hex", image::kFormatByExtension, true},
    {"fw.bin", image::kFormatByExtension, false}, {"fw.bin", image::kFormatHex, true},
    {"fw.hex", image::kFormatBin, false},         {"fw.hex", 3, false},
    {"fw.hex", -1, false},
};

// One byte defined at 0001, so address 0000 takes the fill.
constexpr std::string_view kHexText = ":01000100AB53\r\n:00000001FF\r\n";

const test::TempDir& Folder() {
  static const test::TempDir dir;
  [[maybe_unused]] static const bool written = [] {
    for (const FormatChoice& choice : kChoices) dir.Write(choice.fileName, kHexText);
    return true;
  }();
  return dir;
}

std::optional<std::int32_t> HexValue(std::string_view text) {
  std::uint32_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fillText(fuzz::AsText(data, size));
  const std::optional<std::int32_t> value = HexValue(fillText);
  for (const std::int32_t fallback : {-7, 0x1234}) {
    FUZZ_CHECK(image::ParseHexNumber(fillText, fallback) == value.value_or(fallback));
  }

  const bool fillInRange = value && *value >= 0 && *value <= 0xFF;
  for (const FormatChoice& choice : kChoices) {
    image::TFirmwareImage image;
    fuzz::RecordingSink sink;
    const bool loaded =
        image::LoadImageFile(image::kFile1Label, Folder().File(choice.fileName), image, fillText, choice.formatIndex, sink);
    if (!choice.readsHex) {
      FUZZ_CHECK(loaded && image.Kind == image::ikBin && sink.messages.empty());
    } else if (fillInRange) {
      FUZZ_CHECK(loaded && image.Kind == image::ikHex && sink.messages.empty());
      FUZZ_CHECK(image.Data[0] == *value);
    } else {
      FUZZ_CHECK(!loaded);
      FUZZ_CHECK(sink.messages == std::vector<std::string>{"文件1填充值错误,填充值范围：00-FF"});
    }
  }
  return 0;
}
