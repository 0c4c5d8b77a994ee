#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <utility>

namespace duomira::bench {

// Resident memory now and at its peak, in MiB, from the kernel's view of this process.
inline std::pair<double, double> ResidentMiB() {
  std::ifstream status("/proc/self/status");
  double now = 0;
  double peak = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
  }
  return {now, peak};
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace duomira::bench
