#pragma once

#include <optional>
#include <string>

namespace duomira::platform {

// The open descriptor a name stands for: 0, 1 and 2 for /dev/stdin, /dev/stdout and
// /dev/stderr, N for /dev/fd/N and /proc/self/fd/N, provided it is open. Such a name is
// used through the descriptor itself: opening it anew would start a file from its
// beginning, not where a shell's redirection (an append, a file already written to) stands,
// and cannot open a socket at all. POSIX only.
std::optional<int> DescriptorNamed(const std::string& fileName);

// Connects to a Unix domain socket at path; the descriptor, or -1 with errno set.
int ConnectToSocket(const std::string& path);

}  // namespace duomira::platform
