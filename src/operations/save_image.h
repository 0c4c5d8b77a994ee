#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "image/image_loader.h"
#include "image/record_layout.h"
#include "platform/message_sink.h"

namespace duomira::operations {

// Where a BIN file written from an image starts: at the address its base text gives, or at
// the image's lowest defined address.
struct BinStart {
  std::string baseText = std::string(image::kDefaultBase);
  bool fromLowest = false;
};

// The address of the first byte of a BIN file written from the image. nullopt, with the
// block's message to sink, when the base text is no address or lies above the image's
// lowest address (the bytes below it would be lost). An image without bytes starts
// anywhere: its file is empty.
std::optional<std::uint32_t> ChooseBinBase(const image::FirmwareImage& image, std::string_view label, const BinStart& start,
                                           platform::MessageSink& sink);

// Says where the input whose bytes lie at an address comes from; nullopt: none.
using InputAt = std::function<std::optional<std::string>(std::uint32_t address)>;

// Whether a BIN file of the image from base fills no gap of more than maxGap bytes. Where
// it would, hands sink a message with a detail line per such gap that names the inputs on
// either side of it, and returns false.
bool CheckBinGaps(const image::FirmwareImage& image, std::uint32_t base, std::uint64_t maxGap, const InputAt& inputAt,
                  platform::MessageSink& sink);

// Why the image cannot be written in the format with the layout, if it cannot (the HEX and
// S-record layouts have their limits).
std::optional<std::string> LayoutProblem(const image::FirmwareImage& image, image::FileFormat format,
                                         const image::RecordLayout& layout);

// Writes the image to fileName in the format, which must be one the format table can
// write, through the safe replace; a BIN file starts at binBase, the forms that need more
// take it from options (HEX and S-records their layout, which must pass LayoutProblem).
// Platform errors propagate as PlatformError.
void SaveImage(const image::FirmwareImage& image, const std::string& fileName, image::FileFormat format, std::uint32_t binBase,
               const image::FormOptions& options = {});

}  // namespace duomira::operations
