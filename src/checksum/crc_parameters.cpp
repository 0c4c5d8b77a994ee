#include "checksum/crc_parameters.h"

#include <bit>
#include <charconv>
#include <vector>

#include "image/hex_number.h"
#include "image/read_result.h"
#include "platform/ascii_case.h"

namespace duomira::checksum {
namespace {

// The items of the text: runs of characters between commas and blanks, a quoted value
// kept whole.
std::vector<std::string_view> Items(std::string_view text) {
  std::vector<std::string_view> items;
  const auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
  std::size_t at = 0;
  while (at < text.size()) {
    if (separator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    bool quoted = false;
    while (end < text.size() && (quoted || !separator(text[end]))) {
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    items.push_back(text.substr(at, end - at));
    at = end;
  }
  return items;
}

class ModelReader {
 public:
  explicit ModelReader(std::string_view text) : text_(text) {}

  ModelText Read() {
    for (const std::string_view item : Items(text_)) {
      if (!ReadItem(item)) return Rejected(reason_);
    }
    if (!width_ || !poly_) return Rejected("width and poly are needed");
    ParsedModel model;
    model.parameters = {*width_, *poly_, init_.value_or(0), refin_.value_or(false), refout_.value_or(false), xorout_.value_or(0)};
    model.name = name_;
    model.check = check_;
    model.residue = residue_;
    const std::uint64_t mask = WidthMask(*width_);
    for (const auto& [key, value] :
         {std::pair{"poly", poly_}, {"init", init_}, {"xorout", xorout_}, {"check", check_}, {"residue", residue_}}) {
      if (value && (*value & ~mask) != 0) {
        return Rejected(std::string(key) + " " + CatalogueNumber(*value, static_cast<unsigned>(std::bit_width(*value))) +
                        " does not fit " + std::to_string(*width_) + " bits");
      }
    }
    return {std::move(model), {}};
  }

 private:
  bool ReadItem(std::string_view item) {
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return Fail(image::QuotedText(item) + " is not NAME=VALUE");
    const std::string_view key = item.substr(0, equals);
    const std::string_view value = item.substr(equals + 1);
    const auto is = [key](std::string_view name) { return platform::EqualIgnoringAsciiCase(key, name); };
    if (is("width")) return ReadWidth(value);
    if (is("poly")) return ReadNumber("poly", value, poly_);
    if (is("init")) return ReadNumber("init", value, init_);
    if (is("xorout")) return ReadNumber("xorout", value, xorout_);
    if (is("check")) return ReadNumber("check", value, check_);
    if (is("residue")) return ReadNumber("residue", value, residue_);
    if (is("refin")) return ReadSwitch("refin", value, refin_);
    if (is("refout")) return ReadSwitch("refout", value, refout_);
    if (is("name")) return ReadName(value);
    if (is("alias")) return true;  // other names of a catalogue line, which the model does not need
    return Fail("unknown parameter " + image::QuotedText(key));
  }

  bool ReadWidth(std::string_view value) {
    if (width_) return Fail("width is given twice");
    unsigned width = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
    if (error != std::errc() || end != value.data() + value.size())
      return Fail("width " + image::QuotedText(value) + " is not a number");
    if (width < 1 || width > 64) return Fail("width " + std::string(value) + " is not from 1 to 64");
    width_ = width;
    return true;
  }

  bool ReadNumber(std::string_view key, std::string_view value, std::optional<std::uint64_t>& into) {
    if (into) return Fail(std::string(key) + " is given twice");
    into = image::ParseHexNumber(value);
    if (!into) return Fail(std::string(key) + " " + image::QuotedText(value) + " is not a hexadecimal number of up to 64 bits");
    return true;
  }

  bool ReadSwitch(std::string_view key, std::string_view value, std::optional<bool>& into) {
    if (into) return Fail(std::string(key) + " is given twice");
    if (platform::EqualIgnoringAsciiCase(value, "true")) {
      into = true;
    } else if (platform::EqualIgnoringAsciiCase(value, "false")) {
      into = false;
    } else {
      return Fail(std::string(key) + " " + image::QuotedText(value) + " is neither true nor false");
    }
    return true;
  }

  bool ReadName(std::string_view value) {
    if (name_) return Fail("name is given twice");
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.empty()) return Fail("the name is empty");
    name_ = std::string(value);
    return true;
  }

  bool Fail(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }
  ModelText Rejected(const std::string& reason) const { return {std::nullopt, image::QuotedText(text_) + ": " + reason}; }

  std::string_view text_;
  std::string reason_;
  std::optional<unsigned> width_;
  std::optional<std::uint64_t> poly_, init_, xorout_, check_, residue_;
  std::optional<bool> refin_, refout_;
  std::optional<std::string> name_;
};

}  // namespace

std::uint64_t WidthMask(unsigned width) { return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1; }

std::uint64_t Reflect(std::uint64_t value, unsigned width) {
  std::uint64_t reflected = 0;
  for (unsigned bit = 0; bit < width; ++bit, value >>= 1) reflected = (reflected << 1) | (value & 1);
  return reflected;
}

std::string CatalogueNumber(std::uint64_t value, unsigned width) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (int digit = static_cast<int>((width + 3) / 4) - 1; digit >= 0; --digit) text += kDigits[(value >> (4 * digit)) & 0xF];
  return text;
}

std::string ParametersText(const CrcParameters& p) {
  const auto flag = [](bool on) { return on ? "true" : "false"; };
  return "width=" + std::to_string(p.width) + " poly=" + CatalogueNumber(p.poly, p.width) +
         " init=" + CatalogueNumber(p.init, p.width) + " refin=" + flag(p.refin) + " refout=" + flag(p.refout) +
         " xorout=" + CatalogueNumber(p.xorout, p.width);
}

ModelText ParseModelText(std::string_view text) { return ModelReader(text).Read(); }

}  // namespace duomira::checksum
