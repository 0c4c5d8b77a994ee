#include "operations/save_image.h"

#include <cassert>

#include "image/block_messages.h"
#include "image/format_table.h"
#include "image/hex_number.h"

namespace duomira::operations {

std::optional<std::uint32_t> ChooseBinBase(const image::FirmwareImage& image, std::string_view label, const BinStart& start,
                                           platform::MessageSink& sink) {
  const std::optional<image::AddressRange> range = image.range();
  if (start.fromLowest) return range ? range->first : 0;
  const std::optional<std::uint32_t> base = image::ParseAddress(start.baseText);
  if (!base) {
    sink.ShowMessage(image::BadBaseMessage(label));
    return std::nullopt;
  }
  if (range && *base > range->first) {
    sink.ShowMessage(image::BaseAboveImageMessage(label, *base, range->first));
    return std::nullopt;
  }
  return base;
}

std::optional<std::string> LayoutProblem(const image::FirmwareImage& image, image::FileFormat format,
                                         const image::RecordLayout& layout) {
  const image::FormatEntry& entry = image::FormatOf(format);
  return entry.layoutProblem != nullptr ? entry.layoutProblem(image, layout) : std::nullopt;
}

void SaveImage(const image::FirmwareImage& image, const std::string& fileName, image::FileFormat format, std::uint32_t binBase,
               const image::RecordLayout& layout) {
  const image::FormatEntry& entry = image::FormatOf(format);
  assert(entry.write != nullptr);
  entry.write(image, fileName, binBase, layout);
}

}  // namespace duomira::operations
