#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compare/difference_line.h"
#include "compare/difference_report.h"
#include "platform/line_batch.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The difference lines of the lines report, written as a comparison finds the differences
// instead of kept and written after it: the header before the first line, then a line per
// differing address in ascending order. A report of a million lines then costs no memory
// per difference and no second pass. Finish commits what was written.
class LineStream {
 public:
  // Lines of `width` address digits into `out`, the header first when `withHeader`.
  LineStream(platform::TextSink& out, int width, bool withHeader)
      : out_(out), lines_(out, kDifferenceLineRoom), layout_(width), headerDue_(withHeader) {}
  // Lines into `out` without a header, at most maxLines of them: the differences beyond go
  // into `overflow` (a report that keeps lines), which keeps them in far less memory than
  // their lines would take.
  LineStream(platform::TextSink& out, int width, std::uint64_t maxLines, DifferenceReport& overflow)
      : out_(out),
        lines_(out, kDifferenceLineRoom),
        layout_(width),
        headerDue_(false),
        linesLeft_(maxLines),
        overflow_(&overflow) {}

  // An address both images define with other bytes.
  void Differing(std::uint32_t address, std::uint8_t byte1, std::uint8_t byte2) {
    if (linesLeft_ == 0) return overflow_->AddDiffering(address, byte1, byte2);
    Put(address, DifferenceKind::kBothBytes, byte1, byte2);
  }
  // `length` addresses from `first` on that only one image defines (kind kFile1Empty or
  // kFile2Empty), with `bytes` its bytes there.
  void OneSided(std::uint32_t first, std::uint64_t length, DifferenceKind kind, const std::uint8_t* bytes);
  // A difference kept elsewhere, on a stream without an overflow.
  void Line(const Difference& d) { Put(d.address, d.kind, d.byte1, d.byte2); }
  // What a stream with an overflow wrote and kept, for the addresses after this stream's:
  // its text, then the lines of its overflow.
  void Follow(std::string_view text, const DifferenceReport& overflow);
  void Finish() { lines_.Finish(); }

 private:
  void Put(std::uint32_t address, DifferenceKind kind, std::uint8_t byte1, std::uint8_t byte2) {
    --linesLeft_;
    if (headerDue_) WriteHeader();
    // The line feed stands behind the line already.
    lines_.Done(layout_.Put(lines_.Room(), address, kind, byte1, byte2) + 1);
  }
  void WriteHeader();

  platform::TextSink& out_;
  platform::LineBatch lines_;
  DifferenceLineLayout layout_;
  bool headerDue_;
  std::uint64_t linesLeft_ = UINT64_MAX;
  DifferenceReport* overflow_ = nullptr;
};

}  // namespace duomira::compare
