#include "cli/inputs.h"

#include "cli/cli.h"
#include "cli/form_option_parsing.h"
#include "cli/option_checks.h"
#include "cli/stream_message_sink.h"
#include "image/format_guess.h"
#include "image/format_table.h"
#include "platform/stream_input.h"
#include "symbols/elf_symbols.h"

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

std::optional<image::LoadedImage> LoadInput(const image::FileBlock& block, platform::MessageSink& sink) {
  return LoadInputKeepingSymbols(block, sink, nullptr);
}

std::optional<image::LoadedImage> LoadInputKeepingSymbols(image::FileBlock block, platform::MessageSink& sink,
                                                          std::optional<symbols::SymbolTable>* streamSymbols) {
  if (!platform::IsStreamInput(block.fileName)) return image::LoadImageFile(block, sink);
  platform::ByteBuffer content = platform::ReadStreamInput(block.fileName);
  const image::FormatEntry* byExtension = image::FormatByExtension(block.fileName);
  if (!block.format && byExtension == nullptr) block.format = image::FormatByLook(content.bytes()).format;
  const image::FileFormat format = block.format ? *block.format : byExtension->format;
  if (streamSymbols != nullptr && format == image::FileFormat::kElf) {
    *streamSymbols = symbols::ReadElfSymbols(content.bytes()).table;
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

std::optional<image::LoadedImage> LoadSingleInput(const Command& self, const Arguments& arguments, const image::FileBlock& block,
                                                  Outputs& outputs, int& status,
                                                  std::optional<symbols::SymbolTable>* streamSymbols) {
  status = kExitFailure;
  StreamMessageSink sink(outputs.err);
  std::optional<image::LoadedImage> image = LoadInputKeepingSymbols(block, sink, streamSymbols);
  if (!image) return image;
  ShowWarnings(image->warnings, outputs.err);
  const Situation situation{{{"FILE", image->format()}}, std::nullopt};
  if (const std::optional<std::string> problem = FindInapplicableOption(self, arguments, situation)) {
    status = UsageError(outputs.err, {*problem, {}, false}, self);
    return std::nullopt;
  }
  if (const std::optional<std::string> hint = InputFormatHint(block, *image, "format")) Hint(outputs, *hint);
  status = kExitSuccess;
  return image;
}

void ShowWarnings(const std::vector<image::FileWarning>& warnings, TextOutput& err) {
  for (const image::FileWarning& warning : warnings) err.Line(image::DetailLine(warning.fileName, warning.warning));
}

void Hint(Outputs& outputs, const std::string& text) {
  if (!outputs.quiet) outputs.err.Line("hint: " + text);
}

}  // namespace duomira::cli
