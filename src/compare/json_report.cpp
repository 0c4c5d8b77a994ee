/*
 * Writes a comparison as one JSON document, streamed straight to the sink. The order is the two
 * file blocks, then mode and flags, then totals, then the difference ranges, and optionally every
 * differing address. The caller's report must keep ranges, and lines when these are asked for.
 * Each line goes through a LineBatch, so memory does not grow with the number of differences. The
 * closing brackets are written only after the batch is finished.
 */
#include "compare/json_report.h"

#include <cstring>
#include <span>
#include <string>
#include <tuple>

#include "image/format_table.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_checksums.h"
#include "image/image_facts.h"
#include "image/image_text.h"
#include "platform/json_text.h"
#include "platform/line_batch.h"

namespace duomira::compare {
namespace {

// Lists the range's kinds in kKinds order. A size above 1 means a name already follows "[", so the
// separator goes only between names; a range with no kind gives "[]".
std::string KindsJson(const DifferenceRange& range) {
  std::string kinds = "[";
  for (const DifferenceKind kind : kKinds) {
    if (!range.Has(kind)) continue;
    if (kinds.size() > 1) kinds += ", ";
    kinds += platform::JsonString(KindId(kind));
  }
  return kinds + "]";
}

// The longest line of a difference: ",\n" and ["0xAAAAAAAA","B1",null,"file1-only"].
constexpr std::size_t kMaxLine = 2 + 4 + 8 + 3 + 4 + 1 + 4 + 6 + 13;

// ["0xAAAAAAAA","B1","B2","kind"] of one difference, a line of its own without blanks,
// straight into the sink: a report may hold tens of millions of them.
void WriteLine(platform::LineBatch& lines, bool first, std::uint32_t address, DifferenceKind kind, std::uint8_t byte1,
               std::uint8_t byte2) {
  // The end of a line by kind: the undefined byte's null and the kind's name.
  static constexpr std::string_view kBothTail = "\",\"both\"]";
  static constexpr std::string_view kFile1OnlyTail = ",null,\"file1-only\"]";
  // The batch was built with room for kMaxLine per line, and every branch below must stay within
  // it.
  char* const line = lines.Room();
  char* p = line;
  const auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  // Separators lead each line, so the first line gets only the line feed and the array never ends
  // in a stray comma.
  put(first ? std::string_view("\n[\"0x") : std::string_view(",\n[\"0x"));
  p = image::PutAddress(p, address, 8);
  switch (kind) {
    case DifferenceKind::kBothBytes:
      put("\",\"");
      p = image::PutHexByte(p, byte1);
      put("\",\"");
      p = image::PutHexByte(p, byte2);
      put(kBothTail);
      break;
    // File 2 leaves the address undefined, so only byte1 is shown and file 2's column is null.
    case DifferenceKind::kFile2Empty:
      put("\",\"");
      p = image::PutHexByte(p, byte1);
      put("\"");
      put(kFile1OnlyTail);
      break;
    // The mirror case: file 1's column is null, and byte2 is shown under file 2.
    case DifferenceKind::kFile1Empty:
      put("\",null,\"");
      p = image::PutHexByte(p, byte2);
      put("\",\"file2-only\"]");
      break;
  }
  // Commits the line up to p, the end of what was written.
  lines.Done(p);
}

}  // namespace

void WriteJsonReport(const Comparison& comparison, platform::TextSink& out, bool withLines) {
  const DifferenceReport& report = comparison.report;
  const DifferenceTotals totals = report.Totals();
  platform::JsonObject document(out, "");
  document.Open("files");
  // Both files go through the same steps, taking their block, image and warnings from pointers in
  // fixed order.
  platform::WriteJsonArray(out, "  ", [&](const auto& item) {
    for (const auto& [block, image, warnings] : {std::tuple{&comparison.block1, &comparison.image1, &comparison.warnings1},
                                                 std::tuple{&comparison.block2, &comparison.image2, &comparison.warnings2}}) {
      item("");
      platform::JsonObject file(out, "    ");
      image::WriteImageFields(file, *block, *image, *warnings);
      file.Close();
    }
  });
  document.Field("mode", platform::JsonString(CompareModeName(comparison.mode)))
      .Field("sharedAddresses", report.HasCommonAddress() ? "true" : "false")
      .Field("rangesDiffer", report.RangesDiffer() ? "true" : "false");
  document.Open("totals");
  platform::JsonObject totalsObject(out, "  ");
  totalsObject.Field("differingBytes", std::to_string(totals.differing()))
      .Field("bothBytes", std::to_string(totals.bothBytes))
      .Field("file1Only", std::to_string(totals.onlyFile1))
      .Field("file2Only", std::to_string(totals.onlyFile2))
      .Field("ranges", std::to_string(totals.ranges))
      .Field("first", image::JsonAddressOrNull(totals.span ? std::optional(totals.span->first) : std::nullopt))
      .Field("last", image::JsonAddressOrNull(totals.span ? std::optional(totals.span->last) : std::nullopt));
  totalsObject.Close();
  document.Open("ranges");
  platform::WriteJsonArray(out, "  ", [&](const auto& item) {
    report.ForEachRange([&](const DifferenceRange& range) {
      item("{\"first\": " + image::JsonAddress(range.first) + ", \"last\": " + image::JsonAddress(range.last()) +
           ", \"length\": " + std::to_string(range.length) + ", \"kinds\": " + KindsJson(range) + "}");
    });
  });
  // The lines array is written by hand, bypassing the JSON helpers, so millions of lines go
  // through the batch without building strings.
  if (withLines) {
    document.Field("lineColumns", "[\"address\", \"file1\", \"file2\", \"kind\"]");
    document.Open("lines");
    out.Write("[");
    bool first = true;
    platform::LineBatch lines(out, kMaxLine);
    report.ForEachDifference([&](Difference d) {
      WriteLine(lines, first, d.address, d.kind, d.byte1, d.byte2);
      first = false;
    });
    // Flushes the batched lines before the closing bracket, which goes directly to out and would
    // otherwise come before them.
    lines.Finish();
    // No difference gives "[]". Otherwise the bracket gets its own line at the indentation of the
    // document's keys.
    out.Write(first ? "]" : "\n  ]");  // the lines themselves stand without indentation
  }
  document.Close();
  // The document ends with a line feed after its closing brace.
  out.Write("\n");
}

}  // namespace duomira::compare
