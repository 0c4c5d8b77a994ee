#pragma once

#include "cli/text_output.h"
#include "platform/message_sink.h"

namespace duomira::cli {

// Shows the core's messages as lines on an output (stderr in duomira-cli), at once: the
// message, then its detail line (where and why) where it has one.
class StreamMessageSink : public platform::MessageSink {
 public:
  explicit StreamMessageSink(TextOutput& output) : output_(output) {}
  void ShowMessage(const std::string& text, const std::string& detail) override {
    output_.Line(text);
    if (!detail.empty()) output_.Line(detail);
    output_.Flush();
  }

 private:
  TextOutput& output_;
};

}  // namespace duomira::cli
