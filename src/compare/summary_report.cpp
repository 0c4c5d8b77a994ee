#include "compare/summary_report.h"

#include <string>

#include "compare/image_text.h"
#include "image/block_messages.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "image/image_checksums.h"
#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

void Fact(platform::TextSink& out, std::string_view name, std::string_view value) {
  out.Line(std::string(name) + ": " + std::string(value));
}

std::string AddressOrDash(const std::optional<std::uint32_t>& address) { return address ? image::FormatAddress(*address) : "-"; }

// A fact of one image, named after the image's block ("文件1格式") or alone ("格式").
std::string ImageFact(std::string_view prefix, std::string_view fact) {
  return prefix.empty() ? std::string(fact) : texts::Fill(texts::kPrefixedFact, {prefix, fact});
}

}  // namespace

void WriteImageFacts(std::string_view prefix, std::string_view fileName, const image::FirmwareImage& image,
                     platform::TextSink& out) {
  const std::string spaced = prefix.empty() ? "" : std::string(prefix) + " ";
  Fact(out, prefix.empty() ? texts::kFileFact : prefix, fileName);
  Fact(out, ImageFact(prefix, texts::kFormatFact), image::FormatOf(image.format()).caption);
  Fact(out, ImageFact(prefix, texts::kByteCountFact), std::to_string(image.DefinedByteCount()));
  Fact(out, ImageFact(prefix, texts::kRunCountFact), std::to_string(image.runs().size()));
  Fact(out, ImageFact(prefix, texts::kAddressRangeFact), RangeText(image.range()));
  Fact(out, spaced + "CRC32", Crc32Text(image::ImageCrc32(image)));
  Fact(out, spaced + "SHA256", Sha256Text(image::ImageSha256(image)));
}

void WriteImageRuns(const image::FirmwareImage& image, platform::TextSink& out) {
  for (const image::AddressRun& run : image.runs()) {
    out.Line(RangeText(image::AddressRange{run.start, run.last()}) + "  " + std::to_string(run.bytes.size()));
  }
}

std::string SummaryLine(const Comparison& comparison) {
  const DifferenceTotals totals = comparison.report.Totals();
  return texts::Fill(texts::kSummaryLine, {std::to_string(totals.differing()), std::to_string(totals.ranges), image::kFile1Label,
                                           Crc32Text(image::ImageCrc32(comparison.image1)), image::kFile2Label,
                                           Crc32Text(image::ImageCrc32(comparison.image2))});
}

void WriteSummaryReport(const Comparison& comparison, platform::TextSink& out) {
  const DifferenceReport& report = comparison.report;
  const DifferenceTotals totals = report.Totals();
  Fact(out, texts::kDifferingBytesFact, std::to_string(totals.differing()));
  Fact(out, KindText(DifferenceKind::kBothBytes), std::to_string(totals.bothBytes));
  Fact(out, KindText(DifferenceKind::kFile2Empty), std::to_string(totals.onlyFile1));
  Fact(out, KindText(DifferenceKind::kFile1Empty), std::to_string(totals.onlyFile2));
  Fact(out, texts::kDifferingRangesFact, std::to_string(totals.ranges));
  Fact(out, texts::kFirstDifferenceFact, AddressOrDash(totals.span ? std::optional(totals.span->first) : std::nullopt));
  Fact(out, texts::kLastDifferenceFact, AddressOrDash(totals.span ? std::optional(totals.span->last) : std::nullopt));
  Fact(out, texts::kSameRangesFact, report.RangesDiffer() ? texts::kNo : texts::kYes);
  WriteImageFacts(image::kFile1Label, comparison.block1.fileName, comparison.image1, out);
  WriteImageFacts(image::kFile2Label, comparison.block2.fileName, comparison.image2, out);
}

}  // namespace duomira::compare
