#pragma once

#include <string>

namespace duomira::platform {

// Sixteen hexadecimal digits drawn from the system's random source, for a temporary name
// that no other writer into the same folder picks at the same time: not another process,
// not a forked copy of this one, not one with the same process id in another namespace.
std::string RandomName();

}  // namespace duomira::platform
