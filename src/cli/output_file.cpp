/*
 * Decides the format an output is written in, warns afterwards about what the user may not have
 * meant, and reports a record layout the format cannot take. OutputFormat goes by --to, then by
 * the extension, then falls back to BIN, and refuses an extension whose format has no writer.
 * HintAtOutput compares the extension with the format actually written and measures the fill a BIN
 * output starts with.
 */
#include "cli/output_file.h"

#include "cli/inputs.h"
#include "cli/option_checks.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "operations/save_image.h"
#include "texts/core_texts.h"

namespace duomira::cli {
namespace {

// A BIN output with more fill than this before the image's first byte was most likely
// meant to start at that byte.
constexpr std::uint64_t kFillBeforeHint = 1 << 20;

}  // namespace

std::optional<image::FileFormat> OutputFormat(const Arguments& arguments, const std::string& output, UsageProblem& problem) {
  // --to wins over the extension. Its value must name a format FormatNamed knows, since the result
  // is dereferenced directly.
  if (arguments.Has("to")) return FormatNamed(arguments.Value("to"))->format;
  const image::FormatEntry* named = image::FormatByExtension(output);
  // An unknown or missing extension gives BIN rather than a problem.
  if (named == nullptr) return image::FileFormat::kBin;
  if (named->write == nullptr) {
    problem = {output + ": duomira-cli does not write " + std::string(named->caption) + "; choose the form with --to"};
    return std::nullopt;
  }
  return named->format;
}

void HintAtOutput(const std::string& output, const image::FirmwareImage& image, image::FileFormat written, std::uint32_t binBase,
                  Outputs& outputs) {
  const image::FormatEntry* named = image::FormatByExtension(output);
  if (named != nullptr && named->format != written) {
    Hint(outputs, output + ": written as " + FormatCaption(written) + ", though its extension names " +
                      std::string(named->caption) + "; reading it back needs --format " +
                      std::string(image::FormatOf(written).name));
  }
  const std::optional<image::AddressRange> range = image.range();
  // Hints only for a BIN output whose fill before the lowest address exceeds 1 MiB. For example,
  // base 0 with lowest address 0x08000000 gives 134217728 bytes of fill.
  if (written == image::FileFormat::kBin && range && range->first - std::uint64_t{binBase} > kFillBeforeHint) {
    Hint(outputs, output + ": starts with " + std::to_string(range->first - binBase) +
                      " bytes of fill before the image's lowest address " + image::FormatAddress(range->first) +
                      "; use --base lowest");
  }
}

bool CheckLayout(const image::FirmwareImage& image, image::FileFormat format, const image::RecordLayout& layout,
                 platform::MessageSink& sink) {
  const std::optional<std::string> problem = operations::LayoutProblem(image, format, layout);
  // The sink gets the general bad-layout text, with the specific problem as its detail line; true
  // means the image may be written.
  if (problem) sink.ShowMessage(std::string(texts::kBadRecordLayout), *problem);
  return !problem;
}

}  // namespace duomira::cli
