#include "checksum/algorithm.h"

#include <gtest/gtest.h>

#include "support/checksum_inputs.h"

namespace duomira::checksum {
namespace {

using test::BytesOf;
using test::Joined;

Algorithm Named(std::string_view name) { return *FindAlgorithm(name).algorithm; }

// The STM32 CRC unit as its reference manual describes it: from 0xFFFFFFFF, each 32-bit word
// written to the data register is shifted in from bit 31 down with poly 0x04C11DB7; the word
// is read from memory by a little-endian core. A byte written alone is shifted in from bit 7.
std::uint32_t Stm32ByHand(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  const auto shift = [&crc](int bits) {
    for (int k = 0; k < bits; ++k) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  };
  std::size_t at = 0;
  for (; at + 4 <= bytes.size(); at += 4) {
    crc ^= bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    shift(32);
  }
  for (; at < bytes.size(); ++at) {
    crc ^= static_cast<std::uint32_t>(bytes[at]) << 24;
    shift(8);
  }
  return crc;
}

TEST(AlgorithmTest, SumsFletcherAdlerAndShaGiveTheirKnownValues) {
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      // name, input, value
      {"SUM-8", "123456789", "DD"},
      {"SUM-16", "123456789", "01DD"},
      {"SUM-32", "123456789", "000001DD"},
      {"SUM-8/NEG", "123456789", "23"},
      {"SUM-16/NEG", "123456789", "FE23"},
      {"SUM-32/NEG", "123456789", "FFFFFE23"},
      {"SUM-8", "", "00"},
      {"SUM-8/NEG", "", "00"},
      {"FLETCHER-16", "abcde", "C8F0"},
      {"FLETCHER-16", "abcdef", "2057"},
      {"FLETCHER-16", "abcdefgh", "0627"},
      {"FLETCHER-32", "abcde", "F04FC729"},
      {"FLETCHER-32", "abcdef", "56502D2A"},
      {"FLETCHER-32", "abcdefgh", "EBE19591"},
      {"ADLER-32", "Wikipedia", "11E60398"},
      {"ADLER-32", "", "00000001"},
      {"SHA-256", "123456789", "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"},
  };
  for (const auto& [name, input, value] : cases)
    EXPECT_EQ(Named(name).Compute(BytesOf(input)).Text(), value) << name << " " << input;
}

TEST(AlgorithmTest, Stm32UnitReadsLittleEndianWordsAndThenSingleBytes) {
  const std::vector<std::uint8_t> input = test::SecondInput();
  const Algorithm stm32 = Named("CRC-32/STM32");
  for (const std::size_t length : {0, 1, 3, 4, 5, 8, 12, 1000, 1003}) {
    const std::span<const std::uint8_t> bytes = std::span(input).first(length);
    EXPECT_EQ(stm32.Compute(bytes).number(), Stm32ByHand(bytes)) << length;
  }
  // Over whole words it is CRC-32/MPEG-2 of each word's bytes last first.
  EXPECT_EQ(stm32.Compute(std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}),
            Named("CRC-32/MPEG-2").Compute(std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));
}

// Every algorithm: pieces of any size and runs of a repeated byte count as the whole input.
TEST(AlgorithmTest, PiecesAndRepeatedRunsGiveTheValueOfTheWholeInput) {
  const std::vector<std::uint8_t> input = test::SecondInput();
  const std::span<const std::uint8_t> all(input);
  for (const Algorithm& algorithm : Algorithms()) {
    SCOPED_TRACE(algorithm.name());
    for (const std::size_t cut : {1, 2, 3, 5, 501}) {
      const std::unique_ptr<ChecksumCalculator> pieces = algorithm.Start();
      pieces->Update(all.first(cut));
      pieces->Update(all.subspan(cut, 2));
      pieces->Update(all.subspan(cut + 2));
      EXPECT_EQ(pieces->Finish(), algorithm.Compute(input)) << cut;
    }
    for (const std::size_t head : {0, 1, 2, 3}) {
      for (const std::uint64_t count : {0, 1, 2, 3, 4, 5, 7, 300, 70000}) {
        const std::unique_ptr<ChecksumCalculator> calculator = algorithm.Start();
        calculator->Update(all.first(head));
        calculator->UpdateRepeated(0xC3, count);
        calculator->UpdateRepeated(0xC3, 1);  // a second run right after the first
        calculator->Update(all.subspan(head, 9));
        const std::vector<std::uint8_t> run(count + 1, 0xC3);
        EXPECT_EQ(calculator->Finish(), algorithm.Compute(Joined({all.first(head), run, all.subspan(head, 9)})))
            << head << " " << count;
      }
    }
  }
}

TEST(AlgorithmTest, ModelsGivenByParameters) {
  // The catalogue's model of the same parameters, by its name.
  EXPECT_EQ(FindAlgorithm("width=16,poly=0x1021,init=0xFFFF").algorithm->name(), "CRC-16/IBM-3740");
  EXPECT_EQ(FindAlgorithm("width=32 poly=0x04c11db7 init=0xffffffff refin=true refout=true xorout=0xffffffff check=0xcbf43926")
                .algorithm->name(),
            "CRC-32/ISO-HDLC");
  // A model of its own: named after its parameters or as the text names it.
  const AlgorithmChoice custom = FindAlgorithm("width=16,poly=0xA2EB,init=0xFFFF,refin=true,refout=true,xorout=0xFFFF");
  ASSERT_TRUE(custom.algorithm) << custom.error;
  EXPECT_EQ(custom.algorithm->name(), "width=16 poly=0xa2eb init=0xffff refin=true refout=true xorout=0xffff");
  EXPECT_EQ(custom.algorithm->CheckValue().Text(), "4E4C");
  EXPECT_EQ(FindAlgorithm("width=16,poly=0xA2EB,name=CRC-16/MINE").algorithm->name(), "CRC-16/MINE");
  // A check or residue that the parameters do not give.
  EXPECT_EQ(FindAlgorithm("width=16,poly=0x1021,init=0xFFFF,check=0x29b2").error,
            "\"width=16,poly=0x1021,init=0xFFFF,check=0x29b2\": check=0x29b2 is not the model's, 0x29b1");
  EXPECT_EQ(FindAlgorithm("width=16,poly=0x1021,init=0xFFFF,xorout=0xFFFF,residue=0").error,
            "\"width=16,poly=0x1021,init=0xFFFF,xorout=0xFFFF,residue=0\": residue=0x0000 is not the model's, 0x1d0f");
  EXPECT_EQ(FindAlgorithm("width=16,poly=0x1021,bits=3").error, "\"width=16,poly=0x1021,bits=3\": unknown parameter \"bits\"");
}

TEST(AlgorithmTest, ListingHasALinePerAlgorithmWithItsCheck) {
  const std::vector<std::string> lines = AlgorithmListing();
  ASSERT_EQ(lines.size(), Algorithms().size());
  const auto line = [&lines](std::string_view name) {
    for (const std::string& l : lines) {
      if (l.starts_with(std::string(name) + " ")) return l;
    }
    return std::string();
  };
  // Names and checks in aligned columns: the longest name, CRC-16/ISO-IEC-14443-3-A, and the
  // longest check, a 64-bit one, set them.
  EXPECT_EQ(line("CRC-16/IBM-3740"),
            "CRC-16/IBM-3740           check=0x29b1              width=16 poly=0x1021 init=0xffff refin=false refout=false "
            "xorout=0x0000 residue=0x0000  alias CRC-16/AUTOSAR, CRC-16/CCITT-FALSE");
  EXPECT_EQ(line("SUM-8"), "SUM-8                     check=0xdd                the sum of the bytes modulo 2^8  alias SUM8");
  EXPECT_EQ(
      line("SHA-256"),
      "SHA-256                   check=15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225  the SHA-256 digest  "
      "alias SHA256");
}

}  // namespace
}  // namespace duomira::checksum
