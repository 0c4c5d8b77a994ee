// A settings file of any bytes reads as settings, the defaults where it holds no section;
// and whatever it held, settings written over it read back exactly as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "property_check.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

namespace {

using duomira::settings::WindowSettings;

// Names GBK can hold, and names only UTF-8 can, which turn the file into UTF-8 with a mark.
const WindowSettings kWritten[] = {
    {{{{"固件 v1.hex", 2, "FF"}, {"D:\\firmware\\b.bin", -1, ""}}}, 1},
    {{{{"ファイル😀.hex", 0, "00"}, {"x", INT32_MIN, "7f"}}}, INT32_MAX},
};

bool Same(const WindowSettings& a, const WindowSettings& b) {
  for (std::size_t i = 0; i < a.blocks.size(); ++i) {
    const auto& x = a.blocks[i];
    const auto& y = b.blocks[i];
    if (x.file != y.file || x.format != y.format || x.fill != y.fill) return false;
  }
  return a.compare == b.compare;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace duomira;
  static const test::TempDir dir;
  const std::string_view content = fuzz::AsText(data, size);
  const std::string path = dir.Write("Duomira.ini", content);
  const WindowSettings read = settings::ReadSettings(path);
  if (content.find('[') == std::string_view::npos) FUZZ_CHECK(Same(read, WindowSettings{}));

  for (const WindowSettings& written : kWritten) {
    dir.Write("Duomira.ini", content);
    settings::WriteSettings(path, written);
    FUZZ_CHECK(Same(settings::ReadSettings(path), written));
  }
  return 0;
}
