#pragma once

#include <optional>
#include <string>
#include <vector>

namespace duomira::app {

// The window's command line is `duomira [FILE1 [FILE2]]`; --version and --help are
// answered with a text alone, before any window or display is needed. The text for
// them, or nullopt when the window is to open.
std::optional<std::string> TextOnlyReply(const std::vector<std::string>& args);

}  // namespace duomira::app
