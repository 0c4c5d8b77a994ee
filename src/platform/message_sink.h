#pragma once

#include <string>

namespace duomira::platform {

// Where the core hands a message meant for the user; the window shows a message box,
// the command-line tool prints to stderr.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // detail: a line that says more than the message, such as where and why a file failed
  // to load; empty when there is none.
  virtual void ShowMessage(const std::string& text, const std::string& detail) = 0;
  void ShowMessage(const std::string& text) { ShowMessage(text, std::string()); }
};

}  // namespace duomira::platform
