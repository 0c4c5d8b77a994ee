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
#include "symbols/place_text.h"

namespace duomira::compare {
namespace {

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
// written at p, the comma and line break before it; without its closing bracket, so that
// fields may follow. Returns the end. A report may hold tens of millions of them.
char* PutLine(char* p, bool first, const Difference& d) {
  // The end of a line by kind: the undefined byte's null and the kind's name.
  static constexpr std::string_view kBothTail = "\",\"both\"";
  static constexpr std::string_view kFile1OnlyTail = ",null,\"file1-only\"";
  const auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
  put(first ? std::string_view("\n[\"0x") : std::string_view(",\n[\"0x"));
  p = image::PutAddress(p, d.address, 8);
  switch (d.kind) {
    case DifferenceKind::kBothBytes:
      put("\",\"");
      p = image::PutHexByte(p, d.byte1);
      put("\",\"");
      p = image::PutHexByte(p, d.byte2);
      put(kBothTail);
      break;
    case DifferenceKind::kFile2Empty:
      put("\",\"");
      p = image::PutHexByte(p, d.byte1);
      put("\"");
      put(kFile1OnlyTail);
      break;
    case DifferenceKind::kFile1Empty:
      put("\",null,\"");
      p = image::PutHexByte(p, d.byte2);
      put("\",\"file2-only\"");
      break;
  }
  return p;
}

// The places a range touches in one build, as stored: ["main+0x10", "helper"]; every
// symbol or section it covers a part of, and "" for a stretch the build puts nothing in.
std::string PlacesJson(const symbols::SymbolTable* table, const image::AddressRange& range) {
  if (table == nullptr) return "null";
  std::string places = "[";
  table->ForEachStretchIn(range, [&](const image::AddressRange&, const symbols::Place& place) {
    if (places.size() > 1) places += ", ";
    places += platform::JsonString(symbols::PlaceText(*table, place, symbols::PlaceStyle::kMachine));
  });
  return places + "]";
}

std::string PlaceOrNull(std::string_view place) { return place.empty() ? "null" : platform::JsonString(place); }

}  // namespace

void WriteJsonReport(const Comparison& comparison, platform::TextSink& out, bool withLines) {
  const DifferenceReport& report = comparison.report;
  const DifferenceTotals totals = report.Totals();
  platform::JsonObject document(out, "");
  document.Open("files");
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
  const IgnoredTotals ignored = report.Ignored();
  document.Open("ignored");
  platform::JsonObject ignoredObject(out, "  ");
  ignoredObject.Field("bytes", std::to_string(ignored.addresses))
      .Field("differingBytes", std::to_string(ignored.differing))
      .Open("ranges");
  platform::WriteJsonArray(out, "    ", [&](const auto& item) {
    for (const image::AddressRange& range : report.IgnoredRanges()) {
      item("{\"first\": " + image::JsonAddress(range.first) + ", \"last\": " + image::JsonAddress(range.last) +
           ", \"length\": " + std::to_string(std::uint64_t{range.last} - range.first + 1) + "}");
    }
  });
  ignoredObject.Close();
  const BuildSymbols symbols = comparison.Symbols();
  document.Open("ranges");
  platform::WriteJsonArray(out, "  ", [&](const auto& item) {
    report.ForEachRange([&](const DifferenceRange& range) {
      std::string places;
      if (symbols.Known()) {
        places = ", \"places1\": " + PlacesJson(symbols.file1, {range.first, range.last()}) +
                 ", \"places2\": " + PlacesJson(symbols.file2, {range.first, range.last()});
      }
      item("{\"first\": " + image::JsonAddress(range.first) + ", \"last\": " + image::JsonAddress(range.last()) +
           ", \"length\": " + std::to_string(range.length) + ", \"kinds\": " + KindsJson(range) + places + "}");
    });
  });
  if (withLines && symbols.Known()) {
    // Each line ends with the place of its address in each build, or null.
    document.Field("lineColumns", "[\"address\", \"file1\", \"file2\", \"kind\", \"symbol1\", \"symbol2\"]");
    document.Open("lines");
    out.Write("[");
    bool first = true;
    DifferenceNamer namer(symbols, symbols::PlaceStyle::kMachine);
    std::string line;
    report.ForEachDifference([&](Difference d) {
      char fields[kMaxLine];
      line.assign(fields, PutLine(fields, first, d));
      line += "," + PlaceOrNull(namer.In1(d.address)) + "," + PlaceOrNull(namer.In2(d.address)) + "]";
      out.Write(line);
      first = false;
    });
    out.Write(first ? "]" : "\n  ]");
  } else if (withLines) {
    document.Field("lineColumns", "[\"address\", \"file1\", \"file2\", \"kind\"]");
    document.Open("lines");
    out.Write("[");
    bool first = true;
    platform::LineBatch lines(out, kMaxLine);
    report.ForEachDifference([&](Difference d) {
      char* end = PutLine(lines.Room(), first, d);
      *end++ = ']';
      lines.Done(end);
      first = false;
    });
    lines.Finish();
    out.Write(first ? "]" : "\n  ]");  // the lines themselves stand without indentation
  }
  document.Close();
  out.Write("\n");
}

}  // namespace duomira::compare
