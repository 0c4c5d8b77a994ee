/*
 * Writes difference lines as a comparison finds them. Addresses beyond the line limit go to an
 * overflow report, and Follow splices in what another stream wrote and kept.
 */
#include "compare/line_stream.h"

#include <algorithm>
#include <string>

namespace duomira::compare {

void LineStream::OneSided(std::uint32_t first, std::uint64_t length, DifferenceKind kind, const std::uint8_t* bytes) {
  // For example, length 10 with 4 lines left writes 4 lines and hands 6 addresses, from first+4
  // on, to the overflow.
  const std::uint64_t written = std::min(length, linesLeft_);
  // The byte of the column that reads "空" is not shown.
  const bool of1 = kind == DifferenceKind::kFile2Empty;
  for (std::uint64_t k = 0; k < written; ++k) {
    Put(static_cast<std::uint32_t>(first + k), kind, of1 ? bytes[k] : 0, of1 ? 0 : bytes[k]);
  }
  if (written < length) overflow_->AddOneSided(static_cast<std::uint32_t>(first + written), length - written, kind);
}

void LineStream::Follow(std::string_view text, const DifferenceReport& overflow) {
  if (text.empty()) return;  // nothing overflows without text before it
  if (headerDue_) WriteHeader();
  // Batched lines go out before the followed text, so addresses stay ascending.
  lines_.Finish();
  out_.WriteLong(text);
  overflow.ForEachDifference([this](const Difference& d) { Line(d); });
}

void LineStream::WriteHeader() {
  headerDue_ = false;
  const std::string header = HeaderLine(layout_.width());
  // One more byte for the header's line feed.
  char* const room = lines_.Room(header.size() + 1);
  char* const end = std::copy(header.begin(), header.end(), room);
  *end = '\n';
  lines_.Done(end + 1);
}

}  // namespace duomira::compare
