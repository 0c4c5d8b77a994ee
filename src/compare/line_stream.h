#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "compare/difference_line.h"
#include "platform/line_batch.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The difference lines of the lines report, written as a comparison finds the differences
// instead of kept and written after it: the header before the first line, then a line per
// differing address in ascending order. A report of a million lines then costs no memory
// per difference and no second pass. Finish commits what was written.
class LineStream {
 public:
  // Lines of `width` address digits into `out`, the header first when `withHeader`. After
  // maxLines lines the stream stops: it keeps the address of the first difference it
  // left out.
  LineStream(platform::TextSink& out, int width, bool withHeader, std::uint64_t maxLines = UINT64_MAX)
      : lines_(out, kDifferenceLineRoom), layout_(width), headerDue_(withHeader), linesLeft_(maxLines) {}

  // An address both images define with other bytes.
  void Differing(std::uint32_t address, std::uint8_t byte1, std::uint8_t byte2) {
    Put(address, DifferenceKind::kBothBytes, byte1, byte2);
  }
  // `length` addresses from `first` on that only one image defines (kind kFile1Empty or
  // kFile2Empty), with `bytes` its bytes there.
  void OneSided(std::uint32_t first, std::uint64_t length, DifferenceKind kind, const std::uint8_t* bytes);
  // The lines another stream wrote without a header, for the addresses after this one's:
  // they follow this stream's lines.
  void Follow(std::string_view text);
  // Where the stream stopped: the first difference it left out.
  std::optional<std::uint32_t> StoppedAt() const { return stoppedAt_; }
  void Finish() { lines_.Finish(); }

 private:
  void Put(std::uint32_t address, DifferenceKind kind, std::uint8_t byte1, std::uint8_t byte2) {
    if (linesLeft_ == 0) {
      if (!stoppedAt_) stoppedAt_ = address;
      return;
    }
    --linesLeft_;
    if (headerDue_) WriteHeader();
    // The line feed stands behind the line already.
    lines_.Done(layout_.Put(lines_.Room(), address, kind, byte1, byte2) + 1);
  }
  void WriteHeader();

  platform::LineBatch lines_;
  DifferenceLineLayout layout_;
  bool headerDue_;
  std::uint64_t linesLeft_;
  std::optional<std::uint32_t> stoppedAt_;
};

}  // namespace duomira::compare
