#pragma once

#include <string>

#include "checksum/algorithm.h"
#include "compare/comparison.h"

namespace duomira::operations {

// The comparison in one line as the window shows it, with each image's checksum by the
// algorithm, over its BIN form from its lowest to its highest address with its fill in the
// gaps. CRC-32 keeps the line's own words ("CRC32"); another algorithm shows by its name.
std::string SummaryLine(const compare::Comparison& comparison, const checksum::Algorithm& algorithm);

// The algorithm a name chooses for the summary line: CRC-32 where the name is empty or
// names none (a settings file from another version).
checksum::Algorithm SummaryAlgorithm(const std::string& name);

}  // namespace duomira::operations
