#include "image/hex_pairs.h"

#include <array>

#include "image/hex_digits.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define DUOMIRA_HEX_PAIRS_SSE2 1
#endif

namespace duomira::image {
namespace {

DecodedPairs DecodePlain(const char* text, std::size_t pairs, std::uint8_t* out, DigitCase digitCase) {
  const std::array<std::uint8_t, 256>& value = digitCase == DigitCase::kUpper ? kUpperHexDigitValue : kHexDigitValue;
  const auto* digits = reinterpret_cast<const unsigned char*>(text);
  std::uint8_t sum = 0;
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::uint8_t high = value[digits[2 * k]];
    const std::uint8_t low = value[digits[2 * k + 1]];
    if (high == kNotADigit || low == kNotADigit) return {};
    out[k] = static_cast<std::uint8_t>(high << 4 | low);
    sum = static_cast<std::uint8_t>(sum + out[k]);
  }
  return {true, sum};
}

#ifdef DUOMIRA_HEX_PAIRS_SSE2

// Sixteen characters at a time: each one's digit value, and in `digits` (all ones while
// every character so far was a digit) which of them were digits.
template <DigitCase kCase>
__m128i DigitValues(__m128i characters, __m128i& digits) {
  // A byte is within [0, limit] when the unsigned minimum leaves it unchanged.
  const auto within = [](__m128i x, char limit) { return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(limit)), x); };
  const __m128i decimal = _mm_sub_epi8(characters, _mm_set1_epi8('0'));
  // "a"-"f" differ from "A"-"F" only in bit 5; no other character comes to "a"-"f" by setting it.
  const __m128i letter = kCase == DigitCase::kUpper
                             ? _mm_sub_epi8(characters, _mm_set1_epi8('A'))
                             : _mm_sub_epi8(_mm_or_si128(characters, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isDecimal = within(decimal, 9);
  const __m128i isLetter = within(letter, 5);
  digits = _mm_and_si128(digits, _mm_or_si128(isDecimal, isLetter));
  return _mm_or_si128(_mm_and_si128(isDecimal, decimal), _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// The bytes of eight pairs whose digit values `values` holds, in the low halves of eight
// 16-bit lanes: the first digit of a pair is the lane's low byte, and the high half of its byte.
__m128i PairBytes(__m128i values) {
  return _mm_or_si128(_mm_and_si128(_mm_slli_epi16(values, 4), _mm_set1_epi16(0x00F0)), _mm_srli_epi16(values, 8));
}

// Sixteen bytes from 32 characters.
template <DigitCase kCase>
__m128i SixteenBytes(const char* text, __m128i& digits) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
  return _mm_packus_epi16(PairBytes(DigitValues<kCase>(first, digits)), PairBytes(DigitValues<kCase>(second, digits)));
}

// Eight bytes from 16 characters, in the low half.
template <DigitCase kCase>
__m128i EightBytes(const char* text, __m128i& digits) {
  const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  return _mm_packus_epi16(PairBytes(DigitValues<kCase>(characters, digits)), _mm_setzero_si128());
}

// Sixteen zeros, then sixteen ones: loaded from offset 16 - n, the mask of the last n of 16 bytes.
alignas(16) constexpr std::uint8_t kLastBytes[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                                     0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Sixteen and eight pairs at a time; the pairs left after them are decoded once more as
// the last eight, which overlap bytes already written with the same values, and only the
// new ones are summed. Fewer than eight pairs in all are decoded one by one.
template <DigitCase kCase>
DecodedPairs DecodeSse2(const char* text, std::size_t pairs, std::uint8_t* out) {
  if (pairs < 8) return DecodePlain(text, pairs, out, kCase);
  __m128i digits = _mm_set1_epi8(-1);
  __m128i sums = _mm_setzero_si128();
  std::size_t k = 0;
  for (; k + 16 <= pairs; k += 16) {
    const __m128i bytes = SixteenBytes<kCase>(text + 2 * k, digits);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), bytes);
    sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, _mm_setzero_si128()));
  }
  if (k + 8 <= pairs) {
    const __m128i bytes = EightBytes<kCase>(text + 2 * k, digits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), bytes);
    sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, _mm_setzero_si128()));
    k += 8;
  }
  if (k < pairs) {
    const std::size_t last = pairs - 8;
    const __m128i bytes = EightBytes<kCase>(text + 2 * last, digits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + last), bytes);
    const __m128i fresh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kLastBytes + 8 + (pairs - k)));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(bytes, fresh), _mm_setzero_si128()));
  }
  if (_mm_movemask_epi8(digits) != 0xFFFF) return {};
  const auto sum = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
  return {true, static_cast<std::uint8_t>(sum)};
}

DecodedPairs DecodeVector(const char* text, std::size_t pairs, std::uint8_t* out, DigitCase digitCase) {
  return digitCase == DigitCase::kUpper ? DecodeSse2<DigitCase::kUpper>(text, pairs, out)
                                        : DecodeSse2<DigitCase::kEither>(text, pairs, out);
}

constexpr PairDecoder kDecoders[] = {{"plain", DecodePlain}, {"SSE2", DecodeVector}};
#else
constexpr PairDecoder kDecoders[] = {{"plain", DecodePlain}};
#endif

DecodedPairs (*activeDecoder)(const char*, std::size_t, std::uint8_t*, DigitCase) = std::end(kDecoders)[-1].decode;

}  // namespace

DecodedPairs DecodeHexPairs(const char* text, std::size_t pairs, std::uint8_t* out, DigitCase digitCase) {
  return activeDecoder(text, pairs, out, digitCase);
}

std::span<const PairDecoder> PairDecoders() { return kDecoders; }

void UsePairDecoder(const PairDecoder& decoder) { activeDecoder = decoder.decode; }

}  // namespace duomira::image
