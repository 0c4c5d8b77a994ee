#pragma once

#include <string>

#include "platform/text_sink.h"

namespace duomira::test {

// Keeps all text written to it.
class StringSink : public platform::TextSink {
 public:
  char* Reserve(std::size_t maxLength) override {
    room_.resize(maxLength);
    return room_.data();
  }
  void Commit(char* end) override { text.append(room_.data(), static_cast<std::size_t>(end - room_.data())); }

  std::string text;

 private:
  std::string room_;
};

}  // namespace duomira::test
