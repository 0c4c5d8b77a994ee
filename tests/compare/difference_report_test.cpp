#include "compare/difference_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/image_builder.h"

namespace duomira::compare {
namespace {

// One call that adds differences: a pair of bytes at an address, or `length` addresses
// that only one image defines.
struct Addition {
  std::uint32_t first;
  std::uint64_t length;
  DifferenceKind kind;
};

// Both images define 0..0x3F, with other bytes, so that every kind has bytes to show.
image::FirmwareImage Image(std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(0x40);
  for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<std::uint8_t>(a * seed + 1);
  image::ImageBuilder builder;
  builder.Define(0, bytes);
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

void Add(DifferenceReport& report, const Addition& addition) {
  if (addition.kind == DifferenceKind::kBothBytes) {
    report.AddDiffering(addition.first, static_cast<std::uint8_t>(addition.first), static_cast<std::uint8_t>(~addition.first));
  } else {
    report.AddOneSided(addition.first, addition.length, addition.kind);
  }
}

// Everything a report tells, as text.
std::string Told(const DifferenceReport& report) {
  const DifferenceTotals totals = report.Totals();
  std::string told = std::to_string(totals.bothBytes) + " " + std::to_string(totals.onlyFile1) + " " +
                     std::to_string(totals.onlyFile2) + " " + std::to_string(totals.ranges) + " " +
                     (totals.span ? std::to_string(totals.span->first) + ".." + std::to_string(totals.span->last) : "-") +
                     " listed " + std::to_string(report.DifferenceCount()) + "\n";
  if (report.Detail() == ReportDetail::kTotals) return told;
  report.ForEachRange([&told](const DifferenceRange& range) {
    told += "range " + std::to_string(range.first) + "+" + std::to_string(range.length) + " " +
            std::to_string(range.kinds) + "\n";
  });
  if (report.Detail() == ReportDetail::kRanges) return told;
  report.ForEachDifference([&told](const Difference& d) {
    told += std::to_string(d.address) + " " + std::to_string(static_cast<int>(d.kind)) + " " + std::to_string(d.byte1) + " " +
            std::to_string(d.byte2) + "\n";
  });
  for (std::size_t index = 0; index < report.DifferenceCount(); ++index) told += report.BodyLine(index + 1) + "\n";
  return told;
}

// A stretch compared apart and appended tells what the same differences added in turn
// tell, wherever the stretch begins: inside a run, between kinds of one range, or after
// a gap.
TEST(DifferenceReportTest, AnAppendedReportTellsWhatAddingInTurnTells) {
  const std::vector<Addition> additions = {
      {0x00, 1, DifferenceKind::kBothBytes},  {0x01, 1, DifferenceKind::kBothBytes},  {0x02, 3, DifferenceKind::kFile2Empty},
      {0x05, 1, DifferenceKind::kBothBytes},  {0x0A, 1, DifferenceKind::kBothBytes},  {0x0C, 1, DifferenceKind::kBothBytes},
      {0x0D, 3, DifferenceKind::kFile1Empty}, {0x10, 2, DifferenceKind::kFile1Empty}, {0x20, 2, DifferenceKind::kFile1Empty},
      {0x22, 1, DifferenceKind::kBothBytes},  {0x23, 1, DifferenceKind::kBothBytes},  {0x30, 1, DifferenceKind::kBothBytes},
  };
  const image::FirmwareImage image1 = Image(3);
  const image::FirmwareImage image2 = Image(5);
  for (const ReportDetail detail : {ReportDetail::kTotals, ReportDetail::kRanges, ReportDetail::kLines}) {
    DifferenceReport inTurn(detail, 4, image1, image2);
    inTurn.BeginLines();
    for (const Addition& addition : additions) Add(inTurn, addition);
    inTurn.EndLines();
    for (std::size_t split = 0; split <= additions.size(); ++split) {
      DifferenceReport report(detail, 4, image1, image2);
      DifferenceReport later(detail, 4, image1, image2);
      report.BeginLines();
      for (std::size_t k = 0; k < additions.size(); ++k) Add(k < split ? report : later, additions[k]);
      report.Append(later);
      report.EndLines();
      EXPECT_EQ(Told(report), Told(inTurn)) << "detail " << static_cast<int>(detail) << ", split before " << split;
    }
  }
}

}  // namespace
}  // namespace duomira::compare
