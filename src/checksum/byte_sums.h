#pragma once

#include <memory>

#include "checksum/checksum_calculator.h"

namespace duomira::checksum {

// The sum of the bytes modulo 2^bits (8, 16 or 32); negated: its two's complement, the value
// that brings the sum to 0 modulo 2^bits.
std::unique_ptr<ChecksumCalculator> StartByteSum(unsigned bits, bool negated);

// Fletcher-16: two sums modulo 255 over the bytes, the second of the running first; the value
// is the second sum in the high byte, the first in the low one.
std::unique_ptr<ChecksumCalculator> StartFletcher16();

// Fletcher-32: the same modulo 65535 over 16-bit words, each read low byte first (as a
// little-endian MCU reads them); an odd last byte counts as a word whose high byte is 0.
std::unique_ptr<ChecksumCalculator> StartFletcher32();

// Adler-32 by zlib: sums modulo 65521, the first starting at 1.
std::unique_ptr<ChecksumCalculator> StartAdler32();

}  // namespace duomira::checksum
