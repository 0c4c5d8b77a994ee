#include "platform/standard_output.h"

namespace duomira::platform {

// POSIX streams never change the bytes they pass.
void UseBinaryStandardOutput() {}

// Terminals here are UTF-8; one set to GBK is asked for with --encoding gbk.
bool StandardOutputShowsGbk() { return false; }

}  // namespace duomira::platform
