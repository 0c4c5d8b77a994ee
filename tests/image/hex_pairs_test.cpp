#include "image/hex_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duomira::image {
namespace {

// What a decoder makes of a text: its result, and the bytes when every character was a digit.
struct Decoded {
  DecodedPairs result;
  std::vector<std::uint8_t> bytes;

  bool operator==(const Decoded&) const = default;
};

Decoded Decode(const PairDecoder& decoder, const std::string& text, DigitCase digitCase) {
  // Room beyond the pairs shows a write past them.
  std::vector<std::uint8_t> out(text.size() / 2 + 32, 0xA5);
  Decoded decoded{decoder.decode(text.data(), text.size() / 2, out.data(), digitCase), {}};
  if (decoded.result.digits) decoded.bytes = out;
  return decoded;
}

// Digit pairs of every length up to 40 pairs, so that each length of the vector steps and
// of their last, overlapping step is met.
std::vector<std::string> DigitTexts() {
  static constexpr char kDigits[] = "0123456789ABCDEFabcdef";
  std::vector<std::string> texts;
  for (std::size_t pairs = 0; pairs <= 40; ++pairs) {
    std::string text;
    for (std::size_t k = 0; k < 2 * pairs; ++k) text += kDigits[(k * 7 + pairs) % 22];
    texts.push_back(text);
  }
  return texts;
}

// Every decoder gives the plain one's bytes and sum for digits of both cases, and the same
// refusal for every byte value that is no digit, at every place of a text of every length:
// the case rules, the neighbours of the digit ranges and bytes above 0x7F included.
TEST(HexPairsTest, EveryDecoderAgreesWithThePlainOne) {
  const std::span<const PairDecoder> decoders = PairDecoders();
  ASSERT_EQ(std::string(decoders.front().name), "plain");
  const PairDecoder& plain = decoders.front();
  for (const std::string& text : DigitTexts()) {
    for (const DigitCase digitCase : {DigitCase::kUpper, DigitCase::kEither}) {
      const Decoded expected = Decode(plain, text, digitCase);
      for (const PairDecoder& decoder : decoders) {
        EXPECT_EQ(Decode(decoder, text, digitCase), expected) << decoder.name << " " << text;
      }
      for (std::size_t at = 0; at < text.size(); ++at) {
        for (int c = 0; c < 256; ++c) {
          std::string changed = text;
          changed[at] = static_cast<char>(c);
          const Decoded reference = Decode(plain, changed, digitCase);
          for (const PairDecoder& decoder : decoders.subspan(1)) {
            ASSERT_EQ(Decode(decoder, changed, digitCase), reference) << decoder.name << " " << changed;
          }
        }
      }
    }
  }
}

// The plain decoder itself: values, the sum of the bytes, and which letters each case takes.
TEST(HexPairsTest, ThePlainDecoderReadsPairsAndSumsThem) {
  const PairDecoder& plain = PairDecoders().front();
  EXPECT_EQ(Decode(plain, "00FF7Aa5", DigitCase::kEither).result, (DecodedPairs{true, 0x1E}));
  EXPECT_EQ(Decode(plain, "00FF7Aa5", DigitCase::kEither).bytes.front(), 0x00);
  EXPECT_EQ(Decode(plain, "00FF7Aa5", DigitCase::kEither).bytes[3], 0xA5);
  EXPECT_EQ(Decode(plain, "00FF7Aa5", DigitCase::kUpper).result, DecodedPairs{});
  EXPECT_EQ(Decode(plain, "0G", DigitCase::kEither).result, DecodedPairs{});
  EXPECT_EQ(Decode(plain, "", DigitCase::kUpper).result, (DecodedPairs{true, 0}));
}

}  // namespace
}  // namespace duomira::image
