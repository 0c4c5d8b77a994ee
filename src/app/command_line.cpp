#include "app/command_line.h"

#include "version.h"

namespace duomira::app {

std::optional<std::string> TextOnlyReply(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--version") return std::string("duomira ") + kVersion + "\n";
    if (arg == "--help" || arg == "-h") {
      return "usage: duomira [FILE1 [FILE2]]\n"
             "Opens the window that compares two firmware images (Intel HEX or BIN); the files\n"
             "given take the place of the last ones in its two file blocks.\n"
             "       duomira --help | --version\n";
    }
  }
  return std::nullopt;
}

}  // namespace duomira::app
