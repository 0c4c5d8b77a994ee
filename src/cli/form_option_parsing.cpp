#include "cli/form_option_parsing.h"

#include "image/address_range_parser.h"
#include "image/hex_number.h"
#include "image/uf2_families.h"

namespace duomira::cli {
namespace {

bool Invalid(const std::string& option, const std::string& value, std::string& problem) {
  problem = "invalid value for --" + option + ": " + value;
  return false;
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
  const std::optional<std::uint32_t> value = image::ParseAddress(text);
  if (!value || *value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value);
}

}  // namespace

bool ParseUf2FamilyOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                          std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::string value = arguments.OptionOr(option, "");
  const std::optional<std::uint32_t> family = image::ParseUf2Family(value);
  if (!family)
    return Invalid(option, value + " (a family ID in hexadecimal or a name such as RP2040, SAMD51, NRF52840)", problem);
  options.uf2Family = family;
  return true;
}

bool ParseDfuseTargetOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                            std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::string value = arguments.OptionOr(option, "");
  const bool digits = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(value) > 255) return Invalid(option, value + " (an alternate setting, 0 to 255)", problem);
  options.dfuTarget = static_cast<std::uint8_t>(std::stoi(value));
  return true;
}

bool ParseDfuseDeviceOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                            std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::string value = arguments.OptionOr(option, "");
  const std::size_t colon = value.find(':');
  const std::optional<std::uint16_t> vendor = colon == std::string::npos ? std::nullopt : ParseHex16(value.substr(0, colon));
  const std::optional<std::uint16_t> product = colon == std::string::npos ? std::nullopt : ParseHex16(value.substr(colon + 1));
  if (!vendor || !product) return Invalid(option, value + " (VID:PID in hexadecimal, such as 0483:DF11)", problem);
  options.dfuDevice = image::UsbIds{*vendor, *product};
  return true;
}

bool ParseVmemWordOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                         std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::optional<int> index = ParseChoice(arguments, option, {"8", "16", "32", "64"}, problem);
  if (!index) return false;
  options.vmem.bits = 8u << *index;
  return true;
}

bool ParseVmemOrderOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                          std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::optional<int> index = ParseChoice(arguments, option, {"big", "little"}, problem);
  if (!index) return false;
  options.vmem.order = *index == 0 ? image::ByteOrder::kBig : image::ByteOrder::kLittle;
  return true;
}

bool ParseCArrayOption(const Arguments& arguments, const std::string& option, image::FormOptions& options, std::string& problem) {
  if (!arguments.Has(option)) return true;
  const std::optional<int> index = ParseChoice(arguments, option, {"runs", "filled"}, problem);
  if (!index) return false;
  options.cArray = *index == 0 ? image::CArrayLayout::kRuns : image::CArrayLayout::kFilled;
  return true;
}

std::set<std::string> ReadOptionNames(const std::string& suffix) {
  return {"uf2-family" + suffix, "dfuse-target" + suffix, "vmem-word" + suffix, "vmem-order" + suffix};
}

std::string ReadOptionsUsage(const std::string& suffix) {
  return "[--uf2-family" + suffix + " ID|NAME] [--dfuse-target" + suffix + " ALT] [--vmem-word" + suffix +
         " 8|16|32|64] [--vmem-order" + suffix + " big|little]";
}

bool ParseReadOptions(const Arguments& arguments, const std::string& suffix, image::FormOptions& options, std::string& problem) {
  return ParseUf2FamilyOption(arguments, "uf2-family" + suffix, options, problem) &&
         ParseDfuseTargetOption(arguments, "dfuse-target" + suffix, options, problem) &&
         ParseVmemWordOption(arguments, "vmem-word" + suffix, options, problem) &&
         ParseVmemOrderOption(arguments, "vmem-order" + suffix, options, problem);
}

std::set<std::string> WriteOptionNames() { return {"dfuse-device", "c-array"}; }

std::string WriteOptionsUsage() { return "[--dfuse-device VID:PID] [--c-array runs|filled]"; }

bool ParseWriteOptions(const Arguments& arguments, image::FormOptions& options, std::string& problem) {
  return ParseDfuseDeviceOption(arguments, "dfuse-device", options, problem) &&
         ParseCArrayOption(arguments, "c-array", options, problem);
}

std::optional<image::AddressRange> ParseRangeOption(const Arguments& arguments, const std::string& option, std::string& problem) {
  const image::ParsedRange parsed = image::ParseAddressRange(arguments.OptionOr(option, ""));
  if (!parsed.range) problem = "invalid value for --" + option + ": " + parsed.error;
  return parsed.range;
}

}  // namespace duomira::cli
