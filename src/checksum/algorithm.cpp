#include "checksum/algorithm.h"

#include <algorithm>
#include <cassert>

#include "checksum/byte_sums.h"
#include "checksum/crc_calculators.h"
#include "checksum/crc_catalogue.h"
#include "checksum/crc_engine.h"
#include "checksum/sha256_calculator.h"
#include "image/read_result.h"
#include "platform/ascii_case.h"

namespace duomira::checksum {
namespace {

using Kind = Algorithm::Kind;

std::vector<std::string> SplitAliases(std::string_view aliases) {
  std::vector<std::string> split;
  while (!aliases.empty()) {
    const std::size_t comma = aliases.find(',');
    split.emplace_back(aliases.substr(0, comma));
    aliases = comma == std::string_view::npos ? std::string_view() : aliases.substr(comma + 1);
  }
  return split;
}

std::vector<Algorithm> MakeAlgorithms() {
  std::vector<Algorithm> all;
  for (const CatalogueModel& model : CrcCatalogue()) {
    // zlib computes this one model, which it was made for, faster than a table can.
    const Kind kind = model.name == "CRC-32/ISO-HDLC" ? Kind::kZlibCrc32 : Kind::kCrc;
    all.emplace_back(kind, std::string(model.name), SplitAliases(model.aliases), model.parameters);
  }
  all.emplace_back(Kind::kStm32Crc, "CRC-32/STM32", std::vector<std::string>{"STM32"}, Stm32CrcParameters());
  for (const unsigned bits : {8u, 16u, 32u}) {
    const std::string name = "SUM-" + std::to_string(bits);
    all.emplace_back(Kind::kByteSum, name, std::vector<std::string>{"SUM" + std::to_string(bits)}, std::nullopt, bits);
    all.emplace_back(Kind::kNegatedByteSum, name + "/NEG", std::vector<std::string>{name + "/TWOS-COMPLEMENT"}, std::nullopt,
                     bits);
  }
  all.emplace_back(Kind::kFletcher16, "FLETCHER-16", std::vector<std::string>{"FLETCHER16"});
  all.emplace_back(Kind::kFletcher32, "FLETCHER-32", std::vector<std::string>{"FLETCHER32"});
  all.emplace_back(Kind::kAdler32, "ADLER-32", std::vector<std::string>{"ADLER32"});
  all.emplace_back(Kind::kSha256, "SHA-256", std::vector<std::string>{"SHA256"});
  return all;
}

bool IsNamed(const Algorithm& algorithm, std::string_view text) {
  if (platform::EqualIgnoringAsciiCase(algorithm.name(), text)) return true;
  return std::any_of(algorithm.aliases().begin(), algorithm.aliases().end(),
                     [text](const std::string& alias) { return platform::EqualIgnoringAsciiCase(alias, text); });
}

std::string CheckText(const ChecksumValue& value) {
  return "check=" + (value.isDigest() ? value.Text() : CatalogueNumber(value.number(), value.bits()));
}

AlgorithmChoice ModelByParameters(std::string_view text) {
  ModelText parsed = ParseModelText(text);
  if (!parsed.model) return {std::nullopt, std::move(parsed.error)};
  const ParsedModel& model = *parsed.model;
  const std::vector<Algorithm>& all = Algorithms();
  const auto known = std::find_if(all.begin(), all.end(), [&model](const Algorithm& a) {
    return a.crc() == model.parameters && (a.kind() == Kind::kCrc || a.kind() == Kind::kZlibCrc32);
  });
  Algorithm algorithm = known != all.end()
                            ? *known
                            : Algorithm(Kind::kCrc, model.name.value_or(ParametersText(model.parameters)), {}, model.parameters);
  const unsigned width = model.parameters.width;
  const std::uint64_t check = algorithm.CheckValue().number();
  if (model.check && *model.check != check) {
    return {std::nullopt, image::QuotedText(text) + ": check=" + CatalogueNumber(*model.check, width) + " is not the model's, " +
                              CatalogueNumber(check, width)};
  }
  const std::uint64_t residue = CrcEngine(model.parameters).Residue();
  if (model.residue && *model.residue != residue) {
    return {std::nullopt, image::QuotedText(text) + ": residue=" + CatalogueNumber(*model.residue, width) +
                              " is not the model's, " + CatalogueNumber(residue, width)};
  }
  return {std::move(algorithm), {}};
}

}  // namespace

Algorithm::Algorithm(Kind kind, std::string name, std::vector<std::string> aliases, std::optional<CrcParameters> crc,
                     unsigned bits)
    : kind_(kind), name_(std::move(name)), aliases_(std::move(aliases)), crc_(crc), bits_(bits) {
  assert(crc_.has_value() == (kind == Kind::kCrc || kind == Kind::kZlibCrc32 || kind == Kind::kStm32Crc));
}

std::string Algorithm::Description() const {
  const std::string bits = std::to_string(bits_);
  switch (kind_) {
    case Kind::kCrc:
    case Kind::kZlibCrc32: return ParametersText(*crc_) + " residue=" + CatalogueNumber(CrcEngine(*crc_).Residue(), crc_->width);
    case Kind::kStm32Crc:
      return "CRC-32/MPEG-2 over 32-bit little-endian words, each read from its high bit down; 1 to 3 bytes after the "
             "last whole word one at a time";
    case Kind::kByteSum: return "the sum of the bytes modulo 2^" + bits;
    case Kind::kNegatedByteSum: return "the two's complement of the sum of the bytes modulo 2^" + bits;
    case Kind::kFletcher16: return "two sums modulo 255 over the bytes";
    case Kind::kFletcher32: return "two sums modulo 65535 over 16-bit little-endian words, an odd last byte padded with 0";
    case Kind::kAdler32: return "two sums modulo 65521 over the bytes, as zlib computes them";
    case Kind::kSha256: return "the SHA-256 digest";
  }
  return {};
}

std::unique_ptr<ChecksumCalculator> Algorithm::Start() const {
  switch (kind_) {
    case Kind::kCrc: return StartCrc(*crc_);
    case Kind::kZlibCrc32: return StartZlibCrc32();
    case Kind::kStm32Crc: return StartStm32Crc();
    case Kind::kByteSum: return StartByteSum(bits_, false);
    case Kind::kNegatedByteSum: return StartByteSum(bits_, true);
    case Kind::kFletcher16: return StartFletcher16();
    case Kind::kFletcher32: return StartFletcher32();
    case Kind::kAdler32: return StartAdler32();
    case Kind::kSha256: return StartSha256();
  }
  return nullptr;
}

ChecksumValue Algorithm::Compute(std::span<const std::uint8_t> bytes) const {
  const std::unique_ptr<ChecksumCalculator> calculator = Start();
  calculator->Update(bytes);
  return calculator->Finish();
}

ChecksumValue Algorithm::CheckValue() const {
  constexpr std::string_view kCheckText = "123456789";
  return Compute({reinterpret_cast<const std::uint8_t*>(kCheckText.data()), kCheckText.size()});
}

const std::vector<Algorithm>& Algorithms() {
  static const std::vector<Algorithm> all = MakeAlgorithms();
  return all;
}

AlgorithmChoice FindAlgorithm(std::string_view text) {
  if (text.find('=') != std::string_view::npos) return ModelByParameters(text);
  const std::vector<Algorithm>& all = Algorithms();
  const auto found = std::find_if(all.begin(), all.end(), [text](const Algorithm& a) { return IsNamed(a, text); });
  if (found == all.end()) return {std::nullopt, "unknown algorithm " + image::QuotedText(text)};
  return {*found, {}};
}

std::vector<std::string> AlgorithmListing() {
  const std::vector<Algorithm>& all = Algorithms();
  std::vector<std::string> checks;
  std::size_t nameWidth = 0, checkWidth = 0;
  for (const Algorithm& algorithm : all) {
    const ChecksumValue check = algorithm.CheckValue();
    checks.push_back(CheckText(check));
    nameWidth = std::max(nameWidth, algorithm.name().size());
    // A digest's long check stands out of the column rather than widen it.
    if (!check.isDigest()) checkWidth = std::max(checkWidth, checks.back().size());
  }
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Algorithm& algorithm = all[k];
    std::string line = algorithm.name();
    line.resize(nameWidth + 2, ' ');
    line += checks[k];
    line.resize(std::max(line.size(), nameWidth + 2 + checkWidth) + 2, ' ');
    line += algorithm.Description();
    for (std::size_t a = 0; a < algorithm.aliases().size(); ++a) line += (a == 0 ? "  alias " : ", ") + algorithm.aliases()[a];
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace duomira::checksum
