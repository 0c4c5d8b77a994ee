#include "image/image_loader.h"

#include <string_view>

#include "image/hex_number.h"
#include "image/hex_reader.h"
#include "platform/ascii_case.h"
#include "platform/file_names.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

bool HasHexExtension(std::string_view fileName) {
  return platform::EqualIgnoringAsciiCase(platform::ExtractFileExt(fileName), ".HEX");
}

bool IsHexChoice(const std::string& fileName, std::int32_t formatIndex) {
  if (formatIndex == kFormatByExtension) return HasHexExtension(fileName);
  return formatIndex == kFormatHex;
}

}  // namespace

bool LoadImageFile(const std::string& label, const std::string& fileName, TFirmwareImage& image,
                   const std::string& fillText, std::int32_t formatIndex, platform::MessageSink& sink) {
  if (!platform::FileExists(fileName)) {
    sink.ShowMessage(label + "不存在！");
    return false;
  }

  if (IsHexChoice(fileName, formatIndex)) {
    const std::int32_t fill = ParseHexNumber(fillText, -1);
    if (fill < 0 || fill > 255) {
      sink.ShowMessage(label + "填充值错误,填充值范围：00-FF");
      return false;
    }
    if (!LoadHexFile(fileName, image, static_cast<std::uint8_t>(fill))) {
      sink.ShowMessage("打开" + label + "出错!");
      return false;
    }
    return true;
  }

  image.Data = platform::MapWholeFile(fileName);
  image.MinAddr = 0;
  image.MaxAddr = static_cast<std::uint32_t>(image.Data.size() - 1);
  image.Kind = ikBin;
  return true;
}

}  // namespace duomira::image
