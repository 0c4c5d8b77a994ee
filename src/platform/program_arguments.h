#pragma once

#include <string>
#include <vector>

namespace duomira::platform {

// The arguments main() was given, without the program's name, as UTF-8. On Windows they
// come from the UTF-16 command line instead: argv holds them in the ANSI code page, which
// loses a Chinese file name on a system set to another language.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace duomira::platform
