#pragma once

#include <memory>

#include "checksum/checksum_calculator.h"

namespace duomira::checksum {

// SHA-256 by the system's cryptography. A digest cannot skip a run of fill: its bytes are fed.
std::unique_ptr<ChecksumCalculator> StartSha256();

}  // namespace duomira::checksum
