/*
 * Declares the option entries for an input's range operations and for a HEX or S-record output's
 * layout, and reads their given values back into the structures that the transform and image code
 * take. RangeOptions and RangeTextsOf must agree on the six base names and the suffix. LayoutOf
 * must agree with LayoutOptions on names, choices and defaults. MaxGapOption and MaxGapOf do the
 * same for the fill a BIN output may hold in one gap.
 */
#include "cli/image_options.h"

#include <algorithm>

#include "cli/option_checks.h"
#include "image/hex_number.h"

namespace duomira::cli {

std::vector<Option> RangeOptions(const std::string& suffix, int operand, const std::string& of, bool perOperand) {
  // All range options share the suffix, the operand they belong to and perOperand; only the name,
  // value name, description and repeatability differ. With suffix "1", crop becomes --crop1.
  const auto option = [&](std::string name, std::string valueName, std::string description, bool repeatable) {
    return Option{.name = std::move(name) + suffix,
                  .kind = ValueKind::kText,
                  .valueName = std::move(valueName),
                  .description = std::move(description),
                  .operand = operand,
                  .repeatable = repeatable,
                  .perOperand = perOperand};
  };
  // crop, exclude and fill-range are repeatable, matching RangeTextsOf reading them with Values;
  // offset, pad-to and align take one value each.
  return {
      option("crop", "RANGES",
             "Keep only the bytes of " + of +
                 " within these ranges (A..B inclusive or A+LENGTH, hexadecimal, or sym:NAME and sec:NAME, the bytes "
                 "of a symbol or a section of the build; several separated by commas, the option repeatable).",
             true),
      option("exclude", "RANGES", "Drop the bytes of " + of + " within these ranges.", true),
      option("offset", "N",
             "Move every byte of " + of +
                 " and its start address by N (hexadecimal, signed: -0x80000). Moving a byte below 0 or above "
                 "FFFFFFFF is an error, never a wrap.",
             false),
      option("fill-range", "RANGE[=XX]",
             "Define the addresses of RANGE that " + of + " leaves undefined with XX (else its fill), after the offset.", true),
      option("pad-to", "ADDR",
             "Fill " + of +
                 " from above its highest byte up to ADDR (which stays undefined; 100000000 is the end of "
                 "the address space) with its fill.",
             false),
      option("align", "SIZE",
             "Widen every run of " + of +
                 " outward to multiples of SIZE bytes (decimal, or hexadecimal after 0x; K, M, G for KiB, MiB, "
                 "GiB) with its fill.",
             false),
  };
}

transform::RangeTexts RangeTextsOf(const GivenOptions& given, const std::string& suffix) {
  // The values are given by position, so their order must follow the members of
  // transform::RangeTexts, of which fills, padTo and align are read by FillsWithInputFill.
  return {given.Values("crop" + suffix),       given.Values("exclude" + suffix), given.Value("offset" + suffix),
          given.Values("fill-range" + suffix), given.Value("pad-to" + suffix),   given.Value("align" + suffix)};
}

bool FillsWithInputFill(const transform::RangeTexts& texts) {
  // A fill range without '=' names no byte and so uses the input's fill: "0..FF" does, "0..FF=00"
  // does not; pad-to and align always use the input's fill.
  const bool bareFill = std::any_of(texts.fills.begin(), texts.fills.end(),
                                    [](const std::string& fill) { return fill.find('=') == std::string::npos; });
  return !texts.padTo.empty() || !texts.align.empty() || bareFill;
}

std::vector<Option> LayoutOptions() {
  return {
      {.name = "record-bytes",
       .kind = ValueKind::kCount,
       .valueName = "N",
       .defaultValue = "16",
       .description = "The most data bytes a HEX or S-record data record holds: 1 to 255 for HEX, up to 250 to 252 "
                      "for S-records by type.",
       .applies = AppliesToTextOutput},
      {.name = "align-records",
       .description = "Start records at multiples of their length (a record then ends early at the next multiple), "
                      "as programmers that write whole pages want.",
       .applies = AppliesToTextOutput},
      {.name = "hex-address",
       .kind = ValueKind::kChoice,
       .valueName = "MODE",
       .choices = {{"linear", {}, "extended linear address records (04): the whole 32-bit space"},
                   {"segment", {}, "extended segment address records (02): up to 1 MiB, records end at 64 KiB"}},
       .defaultValue = "linear",
       .description = "How the HEX output tells where records lie beyond 64 KiB:",
       .applies = AppliesTo<image::FileFormat::kHex, FormPlace::kOutput>},
      {.name = "srec-type",
       .kind = ValueKind::kChoice,
       .valueName = "TYPE",
       .choices = {{"auto", {}, "the smallest that holds the highest address and the start address"},
                   {"s1", {}, "16-bit addresses, S9 end record"},
                   {"s2", {}, "24-bit addresses, S8 end record"},
                   {"s3", {}, "32-bit addresses, S7 end record"}},
       .defaultValue = "auto",
       .description = "The S-record data record type:",
       .applies = AppliesTo<image::FileFormat::kSrec, FormPlace::kOutput>},
      {.name = "srec-count",
       .kind = ValueKind::kChoice,
       .valueName = "ON",
       .choices = {{"on"}, {"off"}},
       .defaultValue = "on",
       .description = "Whether an S5 (or S6) record counts the data records.",
       .applies = AppliesTo<image::FileFormat::kSrec, FormPlace::kOutput>},
      {.name = "eol",
       .kind = ValueKind::kChoice,
       .valueName = "EOL",
       .choices = {{"crlf"}, {"lf"}},
       .defaultValue = "crlf",
       .description = "The line end of a HEX or S-record output.",
       .applies = AppliesToTextOutput},
      {.name = "start-address",
       .kind = ValueKind::kAddress,
       .valueName = "ADDR",
       .choices = {{"keep", {}, "the input's start address (HEX 03/05, S7/S8/S9, ELF entry), where it has one"},
                   {"none", {}, "none"}},
       .description = "The start address the output carries: a start linear address record (05; 03 with "
                      "--hex-address segment) in HEX, the end record's address in S-records. Without it, HEX "
                      "carries none and S-records keep the input's (0 where it has none).",
       .applies = AppliesToTextOutput},
  };
}

image::RecordLayout LayoutOf(const GivenOptions& given) {
  image::RecordLayout layout;
  // When the option is absent, its default "16" is read; the text is taken as a decimal count.
  layout.recordBytes = static_cast<std::size_t>(std::stoull(given.Value("record-bytes")));
  layout.alignRecords = given.Has("align-records");
  // Each choice is compared exactly with its lower-case name, and any other text takes the other
  // value: eol other than lf gives CRLF, and hex-address other than segment gives linear.
  layout.lineEnd = given.Value("eol") == "lf" ? image::LineEnd::kLf : image::LineEnd::kCrLf;
  layout.hexAddressing = given.Value("hex-address") == "segment" ? image::HexAddressing::kSegment : image::HexAddressing::kLinear;
  const std::string type = given.Value("srec-type");
  // s1, s2 and s3 each pick their type; any other text, the default auto included, picks kAuto.
  layout.srecType = type == "s1"   ? image::SrecType::kS1
                    : type == "s2" ? image::SrecType::kS2
                    : type == "s3" ? image::SrecType::kS3
                                   : image::SrecType::kAuto;
  layout.srecCount = given.Value("srec-count") == "on";
  // Without --start-address, layout.start keeps the value RecordLayout gives it; the option's
  // description says this means none in HEX and the input's own start address in S-records.
  if (given.Has("start-address")) {
    const std::string start = given.Value("start-address");
    using Kind = image::StartAddressChoice::Kind;
    if (start == "keep") {
      layout.start = image::StartAddressChoice{Kind::kKeep};
    } else if (start == "none") {
      layout.start = image::StartAddressChoice{Kind::kNone};
    } else {
      // Any other text is read as an address, and one that fails to parse becomes 0.
      layout.start = image::StartAddressChoice{Kind::kGiven, image::ParseAddress(start).value_or(0)};
    }
  }
  return layout;
}

Option MaxGapOption(const std::string& limit, const std::string& description) {
  // The option applies only to a BIN output, and its default is the caller's limit, so an empty
  // limit means no default.
  return {.name = "max-gap",
          .kind = ValueKind::kSize,
          .valueName = "SIZE",
          .defaultValue = limit,
          .description = description,
          .applies = AppliesTo<image::FileFormat::kBin, FormPlace::kOutput>};
}

std::optional<std::uint64_t> MaxGapOf(const GivenOptions& given) {
  const std::string text = given.Value("max-gap");
  // An empty text (the option absent with an empty default) means no limit; otherwise the result
  // of transform::ParseSize is returned unchanged.
  return text.empty() ? std::nullopt : transform::ParseSize(text);
}

}  // namespace duomira::cli
