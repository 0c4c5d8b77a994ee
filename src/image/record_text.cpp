/*
 * Buffers record text and, when it fills up, flushes it to the sink if there is one or doubles the
 * buffer if not, then hands back exactly the bytes written.
 */
#include "image/record_text.h"

namespace duomira::image {

RecordText::RecordText(std::size_t capacity, std::size_t longestLine, platform::ContentSink* sink)
    : longestLine_(longestLine), sink_(sink) {
  // The extra longestLine bytes leave room for one whole line beyond capacity.
  buffer_.resize(capacity + longestLine);
}

platform::ByteBuffer RecordText::Finish() && {
  buffer_.resize(length_);
  return std::move(buffer_);
}

void RecordText::Flush() {
  sink_->Write({buffer_.data(), length_});
  length_ = 0;
}

void RecordText::MakeRoom() {
  if (sink_ != nullptr) {
    Flush();
  } else {
    buffer_.resize(buffer_.size() * 2);
  }
}

}  // namespace duomira::image
