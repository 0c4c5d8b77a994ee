#pragma once

#include "cli/text_output.h"
#include "platform/message_sink.h"

namespace duomira::cli {

// Shows the core's messages as lines on an output (stderr in duomira-cli), at once, a
// detail line before its message, so that the message stays the last line.
class StreamMessageSink : public platform::MessageSink {
 public:
  explicit StreamMessageSink(TextOutput& output) : output_(output) {}
  void ShowMessage(const std::string& text, const std::string& detail) override {
    if (!detail.empty()) output_.Line(detail);
    output_.Line(text);
    output_.Flush();
  }

 private:
  TextOutput& output_;
};

}  // namespace duomira::cli
