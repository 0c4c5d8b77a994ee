#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "image/text_source.h"
#include "platform/cancellation.h"

namespace duomira::image {

// Record texts of this size and more are read as two halves on two threads: below it a
// second thread would cost more than it saves.
inline constexpr std::size_t kTwoHalvesFrom = std::size_t{4} << 20;

// Where the line after the first line break from the text's middle on starts (CR, LF, or
// CR LF, one break): the first half ends there; nullopt when there is none.
inline std::optional<std::size_t> MiddleLineStart(const TextSource& text) {
  const std::optional<std::size_t> lineBreak = FindFrom(text, text.size() / 2, "\r\n");
  if (!lineBreak) return std::nullopt;
  platform::ByteBuffer block;
  return *lineBreak + (text.Read(*lineBreak, 2, block) == "\r\n" ? 2 : 1);
}

// Runs work, a function that returns a Result, on a second thread that the caller's stop
// flag stops too. Join hands over what it returned, or throws what it threw; a thread not
// joined is waited for when the object goes, whose result then does not count.
template <class Result>
class SecondThread {
 public:
  template <class Work>
  explicit SecondThread(Work work)
      : thread_([this, work = std::move(work), stop = platform::CurrentCancellationFlag()] {
          const platform::CancellationScope scope(stop);
          try {
            result_ = work();
          } catch (...) {
            failure_ = std::current_exception();
          }
        }) {}
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;
  ~SecondThread() {
    if (thread_.joinable()) thread_.join();
  }

  Result Join() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    return std::move(result_);
  }

 private:
  Result result_{};
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once what it writes exists
};

}  // namespace duomira::image
