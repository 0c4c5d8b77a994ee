#pragma once

#include <ostream>

#include "platform/message_sink.h"

namespace duomira::cli {

// Shows the core's messages as lines on a stream (stderr in duomira-cli).
class StreamMessageSink : public platform::MessageSink {
 public:
  explicit StreamMessageSink(std::ostream& stream) : stream_(stream) {}
  void ShowMessage(const std::string& text) override { stream_ << text << '\n'; }

 private:
  std::ostream& stream_;
};

}  // namespace duomira::cli
