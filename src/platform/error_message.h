#pragma once

#include <string>

namespace duomira::platform {

// What a front end shows for whatever ended a command: the message, and a detail line that
// names the file and the system's reason where there is one (else empty).
struct ErrorReport {
  std::string message;
  std::string detail;
};

// Call it inside a catch (...) block. A PlatformError gives its own text and detail,
// running out of memory the out-of-memory text, any other exception its description; the
// message is never empty, so the user always learns that something went wrong.
ErrorReport ReportForCurrentException();

// The message of ReportForCurrentException alone.
std::string MessageForCurrentException();

}  // namespace duomira::platform
