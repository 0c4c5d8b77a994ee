#pragma once

#include <cstddef>

#include "platform/byte_buffer.h"
#include "platform/file_replace.h"

namespace duomira::image {

// The lines a writer of a text format makes, gathered into a buffer that either grows
// ahead of them, to hold the whole text, or hands its lines to a sink whenever it is full,
// so that the text of a large image is never held whole.
class RecordText {
 public:
  // capacity: the expected size of the whole text, or with a sink the size of one block;
  // longestLine: the most characters one line takes, its break included.
  RecordText(std::size_t capacity, std::size_t longestLine, platform::ContentSink* sink);

  // Room for the next line, which the caller writes in place and ends with EndLine.
  char* LineSpace() {
    if (buffer_.size() - length_ < longestLine_) MakeRoom();
    return reinterpret_cast<char*>(buffer_.data()) + length_;
  }
  // Takes the line written into LineSpace up to `end`.
  void EndLine(const char* end) { length_ = static_cast<std::size_t>(end - reinterpret_cast<const char*>(buffer_.data())); }

  // The whole text, when there is no sink.
  platform::ByteBuffer Finish() &&;
  // Hands the lines gathered so far to the sink.
  void Flush();

 private:
  void MakeRoom();

  std::size_t longestLine_;
  platform::ContentSink* sink_;
  platform::ByteBuffer buffer_;
  std::size_t length_ = 0;
};

// Small enough to stay in the cache between being filled and being written out.
inline constexpr std::size_t kRecordTextBlock = 256 << 10;

}  // namespace duomira::image
