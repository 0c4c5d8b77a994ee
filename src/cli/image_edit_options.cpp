/*
 * Turns the values of the field-writing options into image edits and applies them. Each value is
 * taken apart from its end: the byte-order suffix first, then a width, then the parts around '@'
 * or '='. Each parser returns either an edit or the end of an error sentence. EditImageByOptions
 * collects the edits in command-line order and stops at the first bad value. It then reads --force
 * and --placeholder into the overwrite rules, hands everything to operations::EditImage, and
 * reports each written field unless quiet.
 */
#include "cli/image_edit_options.h"

#include <charconv>

#include "checksum/identify_checksum.h"
#include "cli/cli.h"
#include "image/address_range_parser.h"
#include "image/hex_number.h"
#include "operations/image_edits.h"
#include "platform/ascii_case.h"

namespace duomira::cli {
namespace {

constexpr const char* kInsertOption = "insert-checksum";
constexpr const char* kStampOption = "stamp";
constexpr const char* kStringOption = "stamp-string";
constexpr const char* kLengthOption = "stamp-length";

using checksum::ByteOrder;

// A value's text without a suffix it ends with in any letter case (":big"), and whether it did.
bool TakeSuffix(std::string_view& text, std::string_view suffix) {
  // The match ignores ASCII letter case, so ":BIG" counts as ":big"; a text shorter than the
  // suffix never matches.
  if (text.size() < suffix.size() || !platform::EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix)) {
    return false;
  }
  text.remove_suffix(suffix.size());
  return true;
}

ByteOrder TakeOrder(std::string_view& text) {
  // At most one order suffix is taken; without ":big" the order is little-endian, and a ":little"
  // is only stripped.
  if (TakeSuffix(text, ":big")) return ByteOrder::kBig;
  TakeSuffix(text, ":little");
  return ByteOrder::kLittle;
}

// A trailing ":WIDTH" of 1, 2, 4 or 8 bytes; `width` stays where there is none.
bool TakeWidth(std::string_view& text, unsigned& width) {
  // The last colon decides, so the order suffix must already be gone: in "DEADBEEF:2:big", ":2"
  // becomes the width only after TakeOrder has removed ":big".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return true;
  const std::string_view digits = text.substr(colon + 1);
  unsigned parsed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // The whole text after the colon must be digits, so ":" alone or ":4x" is refused rather than
  // left in the value.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
  if (parsed != 1 && parsed != 2 && parsed != 4 && parsed != 8) return false;
  width = parsed;
  // The ":WIDTH" is cut off only on success; on any refusal, text and width stay as they were.
  text = text.substr(0, colon);
  return true;
}

struct ParsedEdit {
  std::optional<operations::ImageEdit> edit;
  std::string error;  // the end of a sentence after "invalid value 'X' for --option: "
};

std::optional<std::uint32_t> AddressIn(std::string_view text) { return image::ParseAddress(text); }

ParsedEdit ParseInsertion(std::string_view text) {
  const ByteOrder order = TakeOrder(text);
  // The last '@' splits off the address, and the first ':' before it splits the algorithm name
  // from the range, so a range such as sym:NAME keeps its own colon: "crc32:0..FFFB@FFFC:big"
  // gives crc32 over 0..FFFB, written big-endian at FFFC.
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos) return {std::nullopt, "an insertion is NAME:RANGE@ADDR[:big|little]"};
  const std::optional<std::uint32_t> address = AddressIn(text.substr(at + 1));
  if (!address) return {std::nullopt, "'" + std::string(text.substr(at + 1)) + "' is not a hexadecimal address"};
  const std::string_view named = text.substr(0, at);
  const std::size_t colon = named.find(':');
  checksum::AlgorithmChoice algorithm = checksum::FindAlgorithm(named.substr(0, colon));
  if (!algorithm.algorithm) return {std::nullopt, algorithm.error};
  // Without a range part, the range stays empty, which the option's description gives as the image
  // from its lowest to its highest address.
  std::optional<image::AddressRange> range;
  if (colon != std::string_view::npos) {
    const image::ParsedRange parsed = image::ParseAddressRange(named.substr(colon + 1));
    if (!parsed.range) return {std::nullopt, parsed.error};
    range = parsed.range;
  }
  return {operations::ChecksumInsertion{std::move(*algorithm.algorithm), range, *address, order}, {}};
}

ParsedEdit ParseStamp(std::string_view text) {
  const ByteOrder order = TakeOrder(text);
  unsigned width = 4;
  // The first '=' splits the address from the value; the width stays 4 bytes unless the value
  // carries one.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {std::nullopt, "a stamp is ADDR=VALUE[:WIDTH][:big|little]"};
  const std::optional<std::uint32_t> address = AddressIn(text.substr(0, equals));
  if (!address) return {std::nullopt, "'" + std::string(text.substr(0, equals)) + "' is not a hexadecimal address"};
  std::string_view value = text.substr(equals + 1);
  if (!TakeWidth(value, width)) return {std::nullopt, "a width is 1, 2, 4 or 8 (bytes)"};
  const std::pair<std::string_view, operations::ImageFact> facts[] = {{"length", operations::ImageFact::kLength},
                                                                      {"lowest", operations::ImageFact::kLowest},
                                                                      {"highest", operations::ImageFact::kHighest}};
  // The fact names match only exactly and in lower case; any other value must parse as a
  // hexadecimal number.
  for (const auto& [name, fact] : facts) {
    if (value == name) return {operations::FactStamp{*address, fact, width, order}, {}};
  }
  const std::optional<std::uint64_t> number = image::ParseHexNumber(value);
  if (!number) return {std::nullopt, "'" + std::string(value) + "' is no hexadecimal number, length, lowest or highest"};
  return {operations::NumberStamp{*address, *number, width, order}, {}};
}

ParsedEdit ParseStringStamp(std::string_view text) {
  // Only the first '=' splits, so the text itself may contain '='; ":zero" matches in any letter
  // case, and no order or width is read.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {std::nullopt, "a text stamp is ADDR=TEXT[:zero]"};
  const std::optional<std::uint32_t> address = AddressIn(text.substr(0, equals));
  if (!address) return {std::nullopt, "'" + std::string(text.substr(0, equals)) + "' is not a hexadecimal address"};
  std::string_view value = text.substr(equals + 1);
  const bool zero = TakeSuffix(value, ":zero");
  return {operations::TextStamp{*address, std::string(value), zero}, {}};
}

ParsedEdit ParseLengthStamp(std::string_view text) {
  // The value is taken apart in the same order as a stamp (order suffix, then width), leaving only
  // the address: "8000:2:big" is a 2-byte big-endian length at 8000.
  const ByteOrder order = TakeOrder(text);
  unsigned width = 4;
  if (!TakeWidth(text, width)) return {std::nullopt, "a width is 1, 2, 4 or 8 (bytes)"};
  const std::optional<std::uint32_t> address = AddressIn(text);
  if (!address) return {std::nullopt, "a length stamp is ADDR[:WIDTH][:big|little]"};
  return {operations::FactStamp{*address, operations::ImageFact::kLength, width, order}, {}};
}

ParsedEdit ParseEdit(const std::string& option, std::string_view value) {
  if (option == kInsertOption) return ParseInsertion(value);
  if (option == kStampOption) return ParseStamp(value);
  if (option == kStringOption) return ParseStringStamp(value);
  // Every other option name falls through to the length stamp; EditImageByOptions calls this only
  // for names that IsEditOption accepts.
  return ParseLengthStamp(value);
}

bool IsEditOption(const std::string& name) {
  return name == kInsertOption || name == kStampOption || name == kStringOption || name == kLengthOption;
}

}  // namespace

std::vector<Option> ImageEditOptions() {
  return {
      {.name = kInsertOption,
       .kind = ValueKind::kText,
       .valueName = "NAME:RANGE@ADDR[:big|little]",
       .description = "Write the value of the algorithm NAME (as checksum --algorithm takes it) over RANGE (A..B or "
                      "A+LENGTH; NAME@ADDR: the image from its lowest to its highest address) at ADDR, as wide as the "
                      "value, little-endian unless :big follows. The field is left out of its own range; an address "
                      "of the range the image leaves undefined counts as the fill.",
       .repeatable = true},
      {.name = kStampOption,
       .kind = ValueKind::kText,
       .valueName = "ADDR=VALUE[:WIDTH][:big|little]",
       .description = "Write a number of WIDTH bytes (1, 2, 4 or 8; default 4) at ADDR, little-endian unless :big "
                      "follows: VALUE in hexadecimal, or length (of the image from its lowest to its highest address), "
                      "lowest or highest (its lowest or highest address), of the image as it stands then.",
       .repeatable = true},
      {.name = kStringOption,
       .kind = ValueKind::kText,
       .valueName = "ADDR=TEXT[:zero]",
       .description = "Write the bytes of TEXT (UTF-8) at ADDR, with a terminating zero byte where :zero follows.",
       .repeatable = true},
      {.name = kLengthOption,
       .kind = ValueKind::kText,
       .valueName = "ADDR[:WIDTH][:big|little]",
       .description = "Write the image's length from its lowest to its highest address, as it stands then, at ADDR: "
                      "the same as --stamp ADDR=length.",
       .repeatable = true},
      {.name = "placeholder",
       .kind = ValueKind::kText,
       .valueName = "V",
       .description = "The value that marks a field's place among defined bytes, which a field may write over: a byte "
                      "(FF: every byte of the field is FF) or, in hexadecimal, a number as wide as the field in its "
                      "byte order (0xDEADBEEF). Other defined bytes are kept: the field is refused unless --force."},
      {.name = "force", .description = "Write fields over whatever defined bytes they meet."},
  };
}

bool InsertsChecksums(const Arguments& arguments) { return arguments.Has(kInsertOption); }

bool EditImageByOptions(const Command& self, const Arguments& arguments, image::FirmwareImage& image, Outputs& outputs) {
  std::vector<operations::ImageEdit> edits;
  // InOrder keeps the command-line order across all four edit options; this matters because a
  // stamp of length, lowest or highest sees the image as the earlier edits left it.
  for (const auto& [option, value] : arguments.InOrder()) {
    if (!IsEditOption(option)) continue;
    ParsedEdit parsed = ParseEdit(option, value);
    // The first bad value ends the run: edits parsed before it are dropped and the image is left
    // untouched.
    if (!parsed.edit) {
      UsageError(outputs.err, {"invalid value '" + value + "' for --" + option + ": " + parsed.error, {}, false}, self);
      return false;
    }
    edits.push_back(std::move(*parsed.edit));
  }
  operations::OverwriteRules rules;
  rules.force = arguments.Has("force");
  if (arguments.Has("placeholder")) {
    // The placeholder is checked even when no edit is asked for, so a bad value fails the command
    // either way.
    rules.placeholder = checksum::ValueBytes(arguments.Value("placeholder"));
    if (!rules.placeholder) {
      UsageError(outputs.err,
                 {"invalid value '" + arguments.Value("placeholder") +
                      "' for --placeholder: a placeholder is hexadecimal, with or without 0x, at most 64 digits",
                  {},
                  false},
                 self);
      return false;
    }
  }
  // With no edit asked for, the image is left as given, and --force or a valid --placeholder has
  // no effect.
  if (edits.empty()) return true;
  // The image is moved into EditImage and is not put back on failure, so after a false return the
  // caller must not write it.
  operations::EditedImage edited = operations::EditImage(std::move(image), edits, rules);
  if (!edited.image) {
    outputs.err.Line("duomira-cli: " + edited.error);
    return false;
  }
  image = std::move(*edited.image);
  if (!outputs.quiet) {
    for (const operations::WrittenField& field : edited.written) {
      // Each written field is reported on outputs.err as 0x, its address, and what was written
      // there.
      outputs.err.Line("0x" + image::FormatAddress(field.address) + ": " + field.what);
    }
  }
  return true;
}

}  // namespace duomira::cli
