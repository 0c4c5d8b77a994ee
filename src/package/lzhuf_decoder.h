#pragma once

#include <cstdint>
#include <span>

#include "package/byte_sink.h"

namespace duomira::package {

// Expands one compressed package entry (head, plain length L, coded bits) into the
// destination. Nothing is validated: a short or damaged entry still yields L bytes, or up
// to MaxMatch - 1 more where the last symbol is a match, with missing input read as zero
// bits. Returns true unless some write to the destination wrote nothing; decoding goes on
// to the end either way. Uses fixed tables only.
bool LzhufDecode(std::span<const std::uint8_t> source, ByteSink& destination);

}  // namespace duomira::package
