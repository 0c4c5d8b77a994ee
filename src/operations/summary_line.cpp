#include "operations/summary_line.h"

#include "checksum/image_checksum.h"
#include "compare/summary_report.h"

namespace duomira::operations {
namespace {

constexpr const char* kDefaultAlgorithm = "CRC-32/ISO-HDLC";

}  // namespace

std::string SummaryLine(const compare::Comparison& comparison, const checksum::Algorithm& algorithm) {
  if (algorithm.name() == kDefaultAlgorithm) return compare::SummaryLine(comparison);
  const auto value = [&algorithm](const image::FirmwareImage& image) {
    return checksum::ComputeImageChecksum(image, algorithm, {}).value.Text();
  };
  return compare::SummaryLine(comparison, algorithm.name(), value(comparison.image1), value(comparison.image2));
}

checksum::Algorithm SummaryAlgorithm(const std::string& name) {
  std::optional<checksum::Algorithm> chosen = name.empty() ? std::nullopt : checksum::FindAlgorithm(name).algorithm;
  return chosen ? std::move(*chosen) : *checksum::FindAlgorithm(kDefaultAlgorithm).algorithm;
}

}  // namespace duomira::operations
