#pragma once

#include <string>

namespace duomira::platform {

// Where the core hands a message meant for the user; the window shows a message box,
// the command-line tool prints to stderr.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace duomira::platform
