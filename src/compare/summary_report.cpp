/*
 * Produces the comparison summary from the report's totals and both images. WriteSummaryReport
 * writes one "NAME: VALUE" fact per line: totals first, then each image's own facts. SummaryLine
 * packs the totals and each image's CRC32 into the single status line.
 */
#include "compare/summary_report.h"

#include <string>

#include "image/block_messages.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "image/image_checksums.h"
#include "image/image_facts.h"
#include "image/image_text.h"
#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

// Joins name and value with ": ", with no padding, so values do not line up.
void Fact(platform::TextSink& out, std::string_view name, std::string_view value) {
  out.Line(std::string(name) + ": " + std::string(value));
}

// An absent address prints as "-" instead of an address.
std::string AddressOrDash(const std::optional<std::uint32_t>& address) { return address ? image::FormatAddress(*address) : "-"; }

}  // namespace

std::string SummaryLine(const Comparison& comparison) {
  const DifferenceTotals totals = comparison.report.Totals();
  // The slots take the differing bytes and the range count, then file 1's label and CRC32, then
  // file 2's.
  return texts::Fill(texts::kSummaryLine, {std::to_string(totals.differing()), std::to_string(totals.ranges), image::kFile1Label,
                                           image::Crc32Text(image::ImageCrc32(comparison.image1)), image::kFile2Label,
                                           image::Crc32Text(image::ImageCrc32(comparison.image2))});
}

void WriteSummaryReport(const Comparison& comparison, platform::TextSink& out) {
  const DifferenceReport& report = comparison.report;
  const DifferenceTotals totals = report.Totals();
  Fact(out, texts::kDifferingBytesFact, std::to_string(totals.differing()));
  Fact(out, KindText(DifferenceKind::kBothBytes), std::to_string(totals.bothBytes));
  // The file-2-empty kind counts the addresses only file 1 defines, so it takes onlyFile1; the
  // next line mirrors this.
  Fact(out, KindText(DifferenceKind::kFile2Empty), std::to_string(totals.onlyFile1));
  Fact(out, KindText(DifferenceKind::kFile1Empty), std::to_string(totals.onlyFile2));
  Fact(out, texts::kDifferingRangesFact, std::to_string(totals.ranges));
  // The span is absent when nothing differs, and then both the first and last facts read "-".
  Fact(out, texts::kFirstDifferenceFact, AddressOrDash(totals.span ? std::optional(totals.span->first) : std::nullopt));
  Fact(out, texts::kLastDifferenceFact, AddressOrDash(totals.span ? std::optional(totals.span->last) : std::nullopt));
  // The fact asks whether the ranges are the same, so RangesDiffer true answers no.
  Fact(out, texts::kSameRangesFact, report.RangesDiffer() ? texts::kNo : texts::kYes);
  // The image facts come after every comparison fact, file 1 then file 2, each under its label.
  image::WriteImageFacts(image::kFile1Label, comparison.block1.fileName, comparison.image1, out);
  image::WriteImageFacts(image::kFile2Label, comparison.block2.fileName, comparison.image2, out);
}

}  // namespace duomira::compare
