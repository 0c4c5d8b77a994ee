#include "compare/json_report.h"

#include <cstring>
#include <span>
#include <string>
#include <tuple>

#include "compare/image_text.h"
#include "compare/json_text.h"
#include "image/format_table.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_checksums.h"
#include "platform/line_batch.h"

namespace duomira::compare {
namespace {

std::string JsonAddress(std::uint32_t address) { return "\"0x" + image::FormatAddress(address) + "\""; }

std::string JsonAddressOrNull(const std::optional<std::uint32_t>& address) { return address ? JsonAddress(*address) : "null"; }

// Writes "name": value pairs, one a line, with the commas between them.
class JsonObject {
 public:
  JsonObject(platform::TextSink& out, std::string indent) : out_(out), indent_(std::move(indent)) { out_.Write("{"); }

  JsonObject& Field(std::string_view name, std::string_view json) {
    out_.Write(std::string(first_ ? "\n" : ",\n") + indent_ + "  " + JsonString(name) + ": ");
    out_.Write(json);
    first_ = false;
    return *this;
  }
  // A field whose value the caller writes next.
  void Open(std::string_view name) { Field(name, ""); }
  void Close() { out_.Write("\n" + indent_ + "}"); }

 private:
  platform::TextSink& out_;
  std::string indent_;
  bool first_ = true;
};

// [{"line": N or null, "reason": "…"}, …]
std::string WarningsJson(std::span<const image::FileWarning> warnings) {
  std::string json = "[";
  for (const image::FileWarning& warning : warnings) {
    if (json.size() > 1) json += ", ";
    json += "{\"line\": " + (warning.warning.line ? std::to_string(*warning.warning.line) : std::string("null")) +
            ", \"reason\": " + JsonString(warning.warning.reason) + "}";
  }
  return json + "]";
}

void WriteImageFields(JsonObject& object, const image::FileBlock& block, const image::FirmwareImage& image,
                      std::span<const image::FileWarning> warnings) {
  const auto range = image.range();
  object.Field("name", JsonString(block.fileName))
      .Field("formatChoice", JsonString(image::FormatChoiceName(block.format)))
      .Field("format", JsonString(image::FormatOf(image.format()).name))
      .Field("fill", JsonString(std::string(image::kUpperHexPairs[image.fill()].data(), 2)))
      .Field("base", image.kind() == image::ImageKind::kBin ? JsonAddress(image.base()) : "null")
      .Field("definedBytes", std::to_string(image.DefinedByteCount()))
      .Field("runCount", std::to_string(image.runs().size()))
      .Field("lowest", JsonAddressOrNull(range ? std::optional(range->first) : std::nullopt))
      .Field("highest", JsonAddressOrNull(range ? std::optional(range->last) : std::nullopt))
      .Field("crc32", JsonString(Crc32Text(image::ImageCrc32(image))))
      .Field("sha256", JsonString(Sha256Text(image::ImageSha256(image))))
      .Field("warnings", WarningsJson(warnings));
}

// Writes `[` items `]`, an item a line: item(k) gives the JSON of the k-th.
template <class Each>
void WriteArray(platform::TextSink& out, const std::string& indent, Each&& each) {
  out.Write("[");
  bool first = true;
  each([&](std::string_view json) {
    out.Write(std::string(first ? "\n" : ",\n") + indent + "  ");
    out.Write(json);
    first = false;
  });
  out.Write(first ? "]" : "\n" + indent + "]");
}

std::string KindsJson(const DifferenceRange& range) {
  std::string kinds = "[";
  for (const DifferenceKind kind : kKinds) {
    if (!range.Has(kind)) continue;
    if (kinds.size() > 1) kinds += ", ";
    kinds += JsonString(KindId(kind));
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
  char* const line = lines.Room();
  char* p = line;
  const auto put = [&p](std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  };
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
    case DifferenceKind::kFile2Empty:
      put("\",\"");
      p = image::PutHexByte(p, byte1);
      put("\"");
      put(kFile1OnlyTail);
      break;
    case DifferenceKind::kFile1Empty:
      put("\",null,\"");
      p = image::PutHexByte(p, byte2);
      put("\",\"file2-only\"]");
      break;
  }
  lines.Done(p);
}

}  // namespace

void WriteJsonReport(const Comparison& comparison, platform::TextSink& out, bool withLines) {
  const DifferenceReport& report = comparison.report;
  const DifferenceTotals totals = report.Totals();
  JsonObject document(out, "");
  document.Open("files");
  WriteArray(out, "  ", [&](const auto& item) {
    for (const auto& [block, image, warnings] : {std::tuple{&comparison.block1, &comparison.image1, &comparison.warnings1},
                                                 std::tuple{&comparison.block2, &comparison.image2, &comparison.warnings2}}) {
      item("");
      JsonObject file(out, "    ");
      WriteImageFields(file, *block, *image, *warnings);
      file.Close();
    }
  });
  document.Field("mode", JsonString(CompareModeName(comparison.mode)))
      .Field("sharedAddresses", report.HasCommonAddress() ? "true" : "false")
      .Field("rangesDiffer", report.RangesDiffer() ? "true" : "false");
  document.Open("totals");
  JsonObject totalsObject(out, "  ");
  totalsObject.Field("differingBytes", std::to_string(totals.differing()))
      .Field("bothBytes", std::to_string(totals.bothBytes))
      .Field("file1Only", std::to_string(totals.onlyFile1))
      .Field("file2Only", std::to_string(totals.onlyFile2))
      .Field("ranges", std::to_string(totals.ranges))
      .Field("first", JsonAddressOrNull(totals.span ? std::optional(totals.span->first) : std::nullopt))
      .Field("last", JsonAddressOrNull(totals.span ? std::optional(totals.span->last) : std::nullopt));
  totalsObject.Close();
  document.Open("ranges");
  WriteArray(out, "  ", [&](const auto& item) {
    report.ForEachRange([&](const DifferenceRange& range) {
      item("{\"first\": " + JsonAddress(range.first) + ", \"last\": " + JsonAddress(range.last()) +
           ", \"length\": " + std::to_string(range.length) + ", \"kinds\": " + KindsJson(range) + "}");
    });
  });
  if (withLines) {
    document.Field("lineColumns", "[\"address\", \"file1\", \"file2\", \"kind\"]");
    document.Open("lines");
    out.Write("[");
    bool first = true;
    platform::LineBatch lines(out, kMaxLine);
    report.ForEachDifference([&](std::uint32_t address, DifferenceKind kind, std::uint8_t byte1, std::uint8_t byte2) {
      WriteLine(lines, first, address, kind, byte1, byte2);
      first = false;
    });
    lines.Finish();
    out.Write(first ? "]" : "\n  ]");  // the lines themselves stand without indentation
  }
  document.Close();
  out.Write("\n");
}

void WriteImageJson(const image::FileBlock& block, const image::LoadedImage& image, platform::TextSink& out) {
  JsonObject object(out, "");
  WriteImageFields(object, block, image, image.warnings);
  object.Open("runs");
  WriteArray(out, "  ", [&](const auto& item) {
    for (const image::AddressRun& run : image.runs()) {
      item("{\"first\": " + JsonAddress(run.start) + ", \"last\": " + JsonAddress(run.last()) +
           ", \"length\": " + std::to_string(run.bytes.size()) + "}");
    }
  });
  object.Close();
  out.Write("\n");
}

}  // namespace duomira::compare
