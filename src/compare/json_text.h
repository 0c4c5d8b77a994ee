#pragma once

#include <string>
#include <string_view>

namespace duomira::compare {

// The text as a JSON string, quotes included: '"', '\' and control characters escaped,
// every other character beyond ASCII written as \u escapes (so that the document reads the
// same in any output encoding), and each byte that is not part of valid UTF-8 (a file name
// may hold any bytes) replaced by U+FFFD.
std::string JsonString(std::string_view text);

}  // namespace duomira::compare
