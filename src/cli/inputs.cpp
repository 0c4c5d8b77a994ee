#include "cli/inputs.h"

#include "cli/form_option_parsing.h"
#include "image/format_guess.h"
#include "image/format_table.h"
#include "platform/stream_input.h"

namespace duomira::cli {
namespace {

// How a hint names a format that a content looks like.
std::string Described(image::FileFormat format) {
  switch (format) {
    case image::FileFormat::kHex: return "Intel HEX";
    case image::FileFormat::kSrec: return "Motorola S-records";
    case image::FileFormat::kElf: return "an ELF file";
    default: return std::string(image::FormatOf(format).caption);
  }
}

}  // namespace

image::FormatChoice FormatChoiceNamed(const std::string& name) {
  const image::FormatEntry* format = FormatNamed(name);
  return format != nullptr ? image::FormatChoice(format->format) : std::nullopt;
}

const image::FormatEntry* FormatNamed(const std::string& name) {
  for (const image::FormatEntry& entry : image::Formats()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

image::FileBlock InputBlock(const Arguments& arguments, int operand, const std::string& suffix) {
  // A command without such an option (dump has no fill) has no value for it; the parser
  // gives no option an empty fill or base.
  const auto valueOr = [&arguments](const std::string& name, std::string_view fallback) {
    const std::string value = arguments.Value(name);
    return value.empty() ? std::string(fallback) : value;
  };
  return image::FileBlock{std::string(operand == 1 ? image::kFile2Label : image::kFile1Label),
                          arguments.operands.at(static_cast<std::size_t>(operand)),
                          FormatChoiceNamed(arguments.Value("format" + suffix)),
                          valueOr("fill" + suffix, image::kDefaultFill),
                          valueOr("base" + suffix, image::kDefaultBase),
                          arguments.Has("strict"),
                          ReadFormOptions(arguments, suffix)};
}

std::optional<image::LoadedImage> LoadInput(image::FileBlock block, platform::MessageSink& sink) {
  if (!platform::IsStreamInput(block.fileName)) return image::LoadImageFile(block, sink);
  platform::ByteBuffer content = platform::ReadStreamInput(block.fileName);
  if (!block.format && image::FormatByExtension(block.fileName) == nullptr) {
    block.format = image::FormatByLook(content.bytes()).format;
  }
  return image::LoadImageContent(block, std::move(content), sink);
}

std::optional<std::string> InputFormatHint(const image::FileBlock& block, const image::FirmwareImage& image,
                                           const std::string& formatOption) {
  if (block.format || image.format() != image::FileFormat::kBin || image.empty()) {
    return std::nullopt;
  }
  const image::FormatEntry& look = image::FormatByLook(image.runs().front().bytes);
  if (look.format == image::FileFormat::kBin) return std::nullopt;
  return block.fileName + ": read as BIN, but looks like " + Described(look.format) + "; use --" + formatOption + " " +
         std::string(look.name);
}

void ShowWarnings(const std::vector<image::FileWarning>& warnings, TextOutput& err) {
  for (const image::FileWarning& warning : warnings) err.Line(image::DetailLine(warning.fileName, warning.warning));
}

void Hint(Outputs& outputs, const std::string& text) {
  if (!outputs.quiet) outputs.err.Line("hint: " + text);
}

}  // namespace duomira::cli
