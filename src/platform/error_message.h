#pragma once

#include <string>

namespace duomira::platform {

// The text a front end shows for whatever ended a command: call it inside a catch (...)
// block. A PlatformError gives its own text, running out of memory the out-of-memory
// text, any other exception its description; the result is never empty, so the user
// always learns that something went wrong.
std::string MessageForCurrentException();

}  // namespace duomira::platform
