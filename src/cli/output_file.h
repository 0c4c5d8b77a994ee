#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "cli/command.h"
#include "image/firmware_image.h"
#include "image/record_layout.h"
#include "platform/message_sink.h"

namespace duomira::cli {

// The base text that asks a BIN output to start at the image's lowest address.
inline constexpr const char* kLowest = "lowest";

// The format to write `output` in: the one --to names, else the one the output's extension
// names, else BIN. nullopt, with the problem, where the extension names a format that is
// only read.
std::optional<image::FileFormat> OutputFormat(const Arguments& arguments, const std::string& output, UsageProblem& problem);

// What the user may not have meant: an extension that names another format than the one
// written, a BIN output that starts with a long stretch of fill.
void HintAtOutput(const std::string& output, const image::FirmwareImage& image, image::FileFormat written, std::uint32_t binBase,
                  Outputs& outputs);

// Whether the image can be written in the format with the layout; where it cannot, the
// message with why to sink.
bool CheckLayout(const image::FirmwareImage& image, image::FileFormat format, const image::RecordLayout& layout,
                 platform::MessageSink& sink);

}  // namespace duomira::cli
