#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "image/firmware_image.h"
#include "image/record_layout.h"

namespace duomira::image {

// Where data records end: after `length` bytes, with `aligned` at the next multiple of
// length instead (so that each record but a run's first starts at one), and never past a
// multiple of `boundary` where that is not 0. A run's end always ends a record.
struct RecordCuts {
  std::size_t length = kRecordDataBytes;
  bool aligned = false;
  std::uint64_t boundary = 0;
};

// Calls record(address, bytes, count) for each data record of the image in ascending
// order, cut as `cuts` says; each run of defined bytes starts its own records.
template <class Record>
void ForEachDataRecord(const FirmwareImage& image, const RecordCuts& cuts, Record&& record) {
  const std::uint64_t length = cuts.length;
  for (const AddressRun& run : image.runs()) {
    for (std::uint64_t p = run.start; p < run.end();) {
      std::uint64_t end = cuts.aligned ? (p / length + 1) * length : p + length;
      if (cuts.boundary != 0) end = std::min(end, (p / cuts.boundary + 1) * cuts.boundary);
      end = std::min(end, run.end());
      record(static_cast<std::uint32_t>(p), run.bytes.data() + (p - run.start), static_cast<std::size_t>(end - p));
      p = end;
    }
  }
}

// The line end's characters after `out`; returns their end.
inline char* PutLineEnd(char* out, LineEnd lineEnd) {
  if (lineEnd == LineEnd::kCrLf) *out++ = '\r';
  *out++ = '\n';
  return out;
}

}  // namespace duomira::image
