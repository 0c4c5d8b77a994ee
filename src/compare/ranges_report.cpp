/*
 * Writes the report by difference ranges. Each range's line is built in place in a buffer reserved
 * from the sink, then committed up to where writing stopped. The totals line follows the range
 * lines, and the image range lines close the report in every case.
 */
#include "compare/ranges_report.h"

#include <cstring>

#include "image/hex_digits.h"
#include "texts/core_texts.h"

namespace duomira::compare {
namespace {

// Room for "FFFFFFFF---FFFFFFFF  4294967296  不同,仅文件1,仅文件2" and its line feed.
constexpr std::size_t kMaxRangeLine = 8 + 3 + 8 + 2 + 10 + 2 + 3 * 11 + 1;

// Copies the text with no terminator and returns the position just past it; the caller must
// already have reserved the room.
char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

// The slots take the differing total, the range count, then three kind-and-count pairs.
// kFile2Empty pairs with onlyFile1 because an empty file 2 column means only file 1 defines the
// address.
std::string TotalsLine(const DifferenceTotals& totals) {
  return texts::Fill(texts::kTotalsLine,
                     {std::to_string(totals.differing()), std::to_string(totals.ranges), KindText(DifferenceKind::kBothBytes),
                      std::to_string(totals.bothBytes), KindText(DifferenceKind::kFile2Empty), std::to_string(totals.onlyFile1),
                      KindText(DifferenceKind::kFile1Empty), std::to_string(totals.onlyFile2)});
}

void WriteRangesReport(const DifferenceReport& report, platform::TextSink& out) {
  const DifferenceTotals totals = report.Totals();
  // With nothing differing there are no range lines and no totals line. "没有差异!" appears only when
  // the images share an address.
  if (totals.differing() == 0) {
    if (report.HasCommonAddress()) out.Line(kNoDifferences);
  } else {
    const int width = report.AddressWidth();
    report.ForEachRange([&out, width](const DifferenceRange& range) {
      // Every byte of the line goes straight into this buffer, so kMaxRangeLine must cover the
      // widest address pair, length and kind list.
      char* const line = out.Reserve(kMaxRangeLine);
      char* p = image::PutAddress(line, range.first, width);
      p = Put(p, "---");
      p = image::PutAddress(p, range.last(), width);
      p = Put(p, "  ");
      // The length is decimal, unlike the hexadecimal bounds.
      p = Put(p, std::to_string(range.length));
      p = Put(p, "  ");
      // The flag puts commas only between kinds, which follow kKinds order: both, then
      // file-1-only, then file-2-only.
      bool first = true;
      for (const DifferenceKind kind : kKinds) {
        if (!range.Has(kind)) continue;
        if (!first) *p++ = ',';
        p = Put(p, KindText(kind));
        first = false;
      }
      *p++ = '\n';
      // Commit must get the end pointer, or the reserved bytes are not kept as a line.
      out.Commit(p);
    });
    out.Line(TotalsLine(totals));
  }
  // This sits outside both branches, so the range lines end the report even when nothing differs.
  for (const std::string& line : report.RangeLines()) out.Line(line);
}

}  // namespace duomira::compare
