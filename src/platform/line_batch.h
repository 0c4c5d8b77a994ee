#pragma once

#include <cstddef>
#include <utility>

#include "platform/text_sink.h"

namespace duomira::platform {

// Writes many short lines into a TextSink a batch at a time: one Reserve and one Commit
// for many lines instead of for each, which a report of ten million lines notices. Finish
// commits what was written; nothing else may write to the sink meanwhile. A batch left
// without Finish (an exception on the way) drops its lines: committing can fail, and a
// destructor must not.
class LineBatch {
 public:
  LineBatch(TextSink& out, std::size_t longestLine) : out_(out), longest_(longestLine) {}
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // Room for the next line, of at most longestLine bytes, or of at most `longest` bytes.
  char* Room() { return Room(longest_); }
  char* Room(std::size_t longest) {
    if (static_cast<std::size_t>(limit_ - next_) < longest) Refill(longest);
    return next_;
  }
  // The line written into Room ends before `end`.
  void Done(char* end) { next_ = end; }

  // Commits the lines written so far. Once a commit failed, the batch holds nothing more
  // to commit.
  void Finish() {
    char* const end = std::exchange(next_, nullptr);
    limit_ = nullptr;
    if (end != nullptr) out_.Commit(end);
  }

 private:
  static constexpr std::size_t kBatch = std::size_t{64} << 10;

  void Refill(std::size_t longest) {
    Finish();
    const std::size_t size = longest > kBatch ? longest : kBatch;
    next_ = out_.Reserve(size);
    limit_ = next_ + size;
  }

  TextSink& out_;
  std::size_t longest_;
  char* next_ = nullptr;
  char* limit_ = nullptr;
};

}  // namespace duomira::platform
