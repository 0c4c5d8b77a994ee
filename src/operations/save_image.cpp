#include "operations/save_image.h"

#include <cassert>

#include "image/block_messages.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "image/read_result.h"
#include "texts/core_texts.h"
#include "transform/address_ranges.h"
#include "transform/bin_gaps.h"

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

bool CheckBinGaps(const image::FirmwareImage& image, std::uint32_t base, std::uint64_t maxGap, const InputAt& inputAt,
                  platform::MessageSink& sink) {
  const std::vector<image::AddressRange> gaps = transform::GapsLargerThan(image, base, maxGap);
  if (gaps.empty()) return true;
  std::string details;
  for (const image::AddressRange& gap : gaps) {
    const std::optional<std::string> before = gap.first == base ? std::nullopt : inputAt(gap.first - 1);
    const std::optional<std::string> after = inputAt(gap.last + 1);
    std::string sides;
    if (before && after)
      sides = " between " + *before + " and " + *after;
    else if (after)
      sides = " before " + *after;
    else if (before)
      sides = " after " + *before;
    details += (details.empty() ? "" : "\n") + transform::FormatRange(gap) + " (" +
               image::CountOf(transform::SizeOf(gap), "byte") + ")" + sides;
  }
  sink.ShowMessage(texts::Fill(texts::kGapsTooLarge, {std::to_string(maxGap)}), details);
  return false;
}

std::optional<std::string> LayoutProblem(const image::FirmwareImage& image, image::FileFormat format,
                                         const image::RecordLayout& layout) {
  const image::FormatEntry& entry = image::FormatOf(format);
  return entry.layoutProblem != nullptr ? entry.layoutProblem(image, layout) : std::nullopt;
}

void SaveImage(const image::FirmwareImage& image, const std::string& fileName, image::FileFormat format, std::uint32_t binBase,
               const image::FormOptions& options) {
  const image::FormatEntry& entry = image::FormatOf(format);
  assert(entry.write != nullptr);
  entry.write(image, fileName, binBase, options);
}

}  // namespace duomira::operations
