/*
 * Turns the text values of form options into image::FormOptions and checks values for UF2 family
 * names, alternate settings and USB id pairs. The UF2 and USB id checks call the same parsers as
 * the readers, so a value the check accepts is one the reader can parse.
 */
#include "cli/form_option_parsing.h"

#include "image/hex_number.h"
#include "image/uf2_families.h"

namespace duomira::cli {
namespace {

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
  const std::optional<std::uint32_t> value = image::ParseAddress(text);
  // Any form ParseAddress accepts is allowed, limited to 16 bits: 0xFFFF passes and 0x10000 fails.
  if (!value || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

std::optional<image::UsbIds> ParseUsbIds(std::string_view value) {
  const std::size_t colon = value.find(':');
  // The text is split at the first colon; without a colon, or with either half out of range, there
  // are no ids.
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint16_t> vendor = ParseHex16(value.substr(0, colon));
  const std::optional<std::uint16_t> product = ParseHex16(value.substr(colon + 1));
  if (!vendor || !product) return std::nullopt;
  return image::UsbIds{*vendor, *product};
}

}  // namespace

std::vector<Choice> Uf2FamilyChoices() {
  std::vector<Choice> choices;
  for (const image::Uf2Family& family : image::Uf2Families()) choices.push_back({std::string(family.name)});
  return choices;
}

bool IsUf2Family(std::string_view value) { return image::ParseUf2Family(value).has_value(); }

bool IsAlternateSetting(std::string_view value) {
  // The three-digit limit keeps stoi from overflowing; "256" fails and "007" passes as 7.
  if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return std::stoi(std::string(value)) <= 255;
}

bool IsUsbIds(std::string_view value) { return ParseUsbIds(value).has_value(); }

image::FormOptions ReadFormOptions(const GivenOptions& given, const std::string& suffix) {
  image::FormOptions options;
  options.lenientHex = given.Has("lenient");
  if (given.Has("uf2-family" + suffix)) options.uf2Family = image::ParseUf2Family(given.Value("uf2-family" + suffix));
  if (given.Has("dfuse-target" + suffix)) {
    // The cast keeps only the low 8 bits of the parsed number.
    options.dfuTarget = static_cast<std::uint8_t>(std::stoi(given.Value("dfuse-target" + suffix)));
  }
  if (given.Has("vmem-word" + suffix)) options.vmem.bits = static_cast<unsigned>(std::stoi(given.Value("vmem-word" + suffix)));
  // The order changes only for "little"; any other value keeps the FormOptions default.
  if (given.Value("vmem-order" + suffix) == "little") options.vmem.order = image::ByteOrder::kLittle;
  return options;
}

void AddWriteFormOptions(const Arguments& arguments, image::FormOptions& options) {
  if (arguments.Has("dfuse-device")) options.dfuDevice = ParseUsbIds(arguments.Value("dfuse-device"));
  // Only "filled" changes the C array layout; any other value leaves the default.
  if (arguments.Value("c-array") == "filled") options.cArray = image::CArrayLayout::kFilled;
}

}  // namespace duomira::cli
