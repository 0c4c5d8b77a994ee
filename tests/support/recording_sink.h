#pragma once

#include <string>
#include <vector>

#include "platform/message_sink.h"

namespace duomira::test {

// Keeps the messages the core hands to the user, each with its detail (empty where none).
class RecordingSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& detail) override {
    messages.push_back(text);
    details.push_back(detail);
  }
  std::vector<std::string> messages;
  std::vector<std::string> details;
};

}  // namespace duomira::test
