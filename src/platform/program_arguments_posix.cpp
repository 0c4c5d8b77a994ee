#include "platform/program_arguments.h"

namespace duomira::platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace duomira::platform
