#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace duomira::packer {

// The package entry that LzhufDecode expands back into `plain`: a head naming the coding,
// the plain length, then the coded bits, greedily taking the longest match at each point.
// Throws std::length_error for 4 GiB of input or more.
std::vector<std::uint8_t> LzhufEncode(std::span<const std::uint8_t> plain);

}  // namespace duomira::packer
