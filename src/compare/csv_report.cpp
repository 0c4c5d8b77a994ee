#include "compare/csv_report.h"

#include <cstring>

#include "image/hex_digits.h"
#include "platform/line_batch.h"

namespace duomira::compare {
namespace {

// "0xAAAAAAAA,B1,B2,file2-only" and CR LF.
constexpr std::size_t kMaxRecord = 2 + 8 + 1 + 2 + 1 + 2 + 1 + 10 + 2;

// The four fields of a difference's record, without the line's end.
char* PutFields(char* p, const Difference& d) {
  *p++ = '0';
  *p++ = 'x';
  p = image::PutAddress(p, d.address, 8);
  *p++ = ',';
  if (d.kind != DifferenceKind::kFile1Empty) p = image::PutHexByte(p, d.byte1);
  *p++ = ',';
  if (d.kind != DifferenceKind::kFile2Empty) p = image::PutHexByte(p, d.byte2);
  *p++ = ',';
  const std::string_view id = KindId(d.kind);
  std::memcpy(p, id.data(), id.size());
  return p + id.size();
}

// A field as RFC 4180 wants it: quoted, its quotes doubled, where it holds a comma, a quote
// or a line break.
void AppendField(std::string& record, std::string_view field) {
  record += ',';
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    record += field;
    return;
  }
  record += '"';
  for (const char c : field) record += c == '"' ? std::string_view("\"\"") : std::string_view(&c, 1);
  record += '"';
}

}  // namespace

std::uint64_t WriteCsvReport(const DifferenceReport& report, platform::TextSink& out, std::optional<std::uint64_t> maxLines,
                             const BuildSymbols* names) {
  const bool named = names != nullptr && names->Known();
  out.Write(named ? "address,file1,file2,kind,symbol1,symbol2\r\n" : "address,file1,file2,kind\r\n");
  const std::uint64_t count = report.Totals().differing();
  const std::uint64_t shown = std::min(maxLines.value_or(count), count);
  if (named) {
    DifferenceNamer namer(*names, symbols::PlaceStyle::kMachine);
    std::string record;
    report.ForEachDifference(
        [&](Difference d) {
          record.resize(kMaxRecord);
          record.resize(static_cast<std::size_t>(PutFields(record.data(), d) - record.data()));
          AppendField(record, namer.In1(d.address));
          AppendField(record, namer.In2(d.address));
          record += "\r\n";
          out.Write(record);
        },
        static_cast<std::size_t>(shown));
    return count - shown;
  }
  platform::LineBatch records(out, kMaxRecord);
  report.ForEachDifference(
      [&records](Difference d) {
        char* p = PutFields(records.Room(), d);
        *p++ = '\r';
        *p++ = '\n';
        records.Done(p);
      },
      static_cast<std::size_t>(shown));
  records.Finish();
  return count - shown;
}

}  // namespace duomira::compare
