#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/message_sink.h"

namespace duomira::platform {

// Keeps the messages of work done on another thread, for them to be told later, in order.
class RecordingMessageSink : public MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& detail) override { messages.emplace_back(text, detail); }
  void TellTo(MessageSink& sink) const {
    for (const auto& [text, detail] : messages) sink.ShowMessage(text, detail);
  }
  std::vector<std::pair<std::string, std::string>> messages;
};

}  // namespace duomira::platform
