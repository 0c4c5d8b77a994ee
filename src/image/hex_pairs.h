#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace duomira::image {

// Which letters count as hexadecimal digits: "A"-"F" only (Intel HEX), or either case.
enum class DigitCase { kUpper, kEither };

// What decoding digit pairs came to: whether every character was a digit of the accepted
// case and, when they all were, the low 8 bits of the sum of the bytes.
struct DecodedPairs {
  bool digits = false;
  std::uint8_t sum = 0;

  bool operator==(const DecodedPairs&) const = default;
};

// Decodes `pairs` pairs of hexadecimal digits from text into as many bytes at out, reading
// no character beyond them. Where a character is no digit, what out holds is of no use:
// the caller then reads the line by the rules that say why.
DecodedPairs DecodeHexPairs(const char* text, std::size_t pairs, std::uint8_t* out, DigitCase digitCase);

// One way of decoding pairs, all of which give the same bytes and the same result.
struct PairDecoder {
  const char* name;
  DecodedPairs (*decode)(const char* text, std::size_t pairs, std::uint8_t* out, DigitCase digitCase);
};

// The decoders this processor runs: the plain one, which the others must agree with, first;
// the one DecodeHexPairs uses last (vector instructions where the processor has them).
std::span<const PairDecoder> PairDecoders();

// Makes DecodeHexPairs use `decoder`, so that tests read texts with each one.
void UsePairDecoder(const PairDecoder& decoder);

}  // namespace duomira::image
