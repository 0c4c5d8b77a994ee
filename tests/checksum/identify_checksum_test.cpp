#include "checksum/identify_checksum.h"

#include <gtest/gtest.h>

#include "image/image_builder.h"
#include "support/images.h"

namespace duomira::checksum {
namespace {

using image::AddressRange;

std::vector<std::string> Names(const Identification& identification) {
  std::vector<std::string> names;
  for (const IdentifiedAlgorithm& match : identification.matches) names.push_back(match.algorithm->name());
  return names;
}

// An application of 256 bytes at 0x1000 followed by the value an algorithm gives over them.
image::FirmwareImage ImageWithValue(const std::vector<std::uint8_t>& value) {
  std::vector<std::uint8_t> application(256);
  for (std::size_t k = 0; k < application.size(); ++k) application[k] = static_cast<std::uint8_t>(k * 31 + 5);
  image::ImageBuilder builder;
  builder.Define(0x1000, application);
  builder.Define(0x1100, value);
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

const ChecksumScope kApplication{AddressRange{0x1000, 0x10FF}, std::nullopt, {}};

TEST(IdentifyChecksumTest, FindsTheModelThatMadeAStoredValue) {
  const std::pair<std::string_view, ByteOrder> makers[] = {
      {"CRC-32/ISO-HDLC", ByteOrder::kLittle}, {"CRC-32/MPEG-2", ByteOrder::kBig},    {"CRC-32/STM32", ByteOrder::kLittle},
      {"CRC-32/ISCSI", ByteOrder::kLittle},    {"CRC-16/MODBUS", ByteOrder::kLittle}, {"CRC-16/IBM-3740", ByteOrder::kBig},
      {"CRC-16/XMODEM", ByteOrder::kBig},      {"CRC-8/SMBUS", ByteOrder::kBig},      {"CRC-64/XZ", ByteOrder::kLittle},
      {"FLETCHER-16", ByteOrder::kBig},        {"ADLER-32", ByteOrder::kBig},         {"SUM-32/NEG", ByteOrder::kLittle},
  };
  for (const auto& [name, order] : makers) {
    const Algorithm maker = *FindAlgorithm(name).algorithm;
    std::vector<std::uint8_t> application(256);
    for (std::size_t k = 0; k < application.size(); ++k) application[k] = static_cast<std::uint8_t>(k * 31 + 5);
    const std::vector<std::uint8_t> value = maker.Compute(application).Bytes(order);
    const image::FirmwareImage image = ImageWithValue(value);

    const IdentifyOutcome outcome = IdentifyChecksumAt(image, kApplication, 0x1100, value.size());
    ASSERT_TRUE(outcome.identification) << outcome.error;
    const auto& matches = outcome.identification->matches;
    const auto found =
        std::find_if(matches.begin(), matches.end(), [&](const IdentifiedAlgorithm& m) { return m.algorithm->name() == name; });
    ASSERT_NE(found, matches.end()) << name;
    EXPECT_NE(std::find(found->orders.begin(), found->orders.end(), order), found->orders.end()) << name;
    // Chance matches of narrow CRCs aside, the maker is the one found.
    EXPECT_LE(matches.size(), value.size() == 1 ? 4u : 2u) << name;
    // The same value typed in, most significant digit first.
    const std::vector<std::string> typed =
        Names(IdentifyChecksum(image, kApplication, maker.Compute(application).Bytes(ByteOrder::kBig)));
    EXPECT_NE(std::find(typed.begin(), typed.end(), name), typed.end()) << name;
  }
}

TEST(IdentifyChecksumTest, ValuesOfEitherOrderAndNarrowerWidth) {
  // The CRC-32 of "123456789" is CBF43926.
  const image::FirmwareImage image = test::BinImage({'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  const Identification big = IdentifyChecksum(image, {}, std::vector<std::uint8_t>{0xCB, 0xF4, 0x39, 0x26});
  ASSERT_EQ(Names(big), std::vector<std::string>{"CRC-32/ISO-HDLC"});
  EXPECT_EQ(big.matches[0].orders, std::vector<ByteOrder>{ByteOrder::kBig});
  const Identification little = IdentifyChecksum(image, {}, std::vector<std::uint8_t>{0x26, 0x39, 0xF4, 0xCB});
  EXPECT_EQ(little.matches[0].orders, std::vector<ByteOrder>{ByteOrder::kLittle});
  // CRC-16/MODBUS, 4B37, in a 32-bit field.
  const Identification wide = IdentifyChecksum(image, {}, std::vector<std::uint8_t>{0x37, 0x4B, 0x00, 0x00});
  EXPECT_EQ(Names(wide), std::vector<std::string>{"CRC-16/MODBUS"});
  // SUM-8 and CRC-8/TECH-3250 are neither: DD.
  EXPECT_EQ(Names(IdentifyChecksum(image, {}, std::vector<std::uint8_t>{0xDD})), std::vector<std::string>{"SUM-8"});
  // SHA-256 by its digest.
  const std::vector<std::uint8_t> digest =
      FindAlgorithm("SHA-256")
          .algorithm->Compute(std::vector<std::uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'})
          .Bytes(ByteOrder::kBig);
  EXPECT_EQ(Names(IdentifyChecksum(image, {}, digest)), std::vector<std::string>{"SHA-256"});
}

TEST(IdentifyChecksumTest, StoredFieldsAndTypedValues) {
  const image::FirmwareImage image = ImageWithValue({1, 2, 3, 4});
  EXPECT_EQ(IdentifyChecksumAt(image, kApplication, 0x1100, 5).error,
            "the 5-byte value at 0x00001100 is not defined in the image");
  EXPECT_EQ(IdentifyChecksumAt(image, kApplication, 0x1100, 16).error, "a stored value has 1 to 8 or 32 bytes, not 16");
  EXPECT_EQ(IdentifyChecksumAt(image, kApplication, 0xFFFFFFFF, 2).error, "the 2-byte value at 0xFFFFFFFF runs past 0xFFFFFFFF");

  EXPECT_EQ(ValueBytes("0x29B1"), (std::vector<std::uint8_t>{0x29, 0xB1}));
  EXPECT_EQ(ValueBytes("29b1"), (std::vector<std::uint8_t>{0x29, 0xB1}));
  EXPECT_EQ(ValueBytes("0x0029B1"), (std::vector<std::uint8_t>{0x00, 0x29, 0xB1}));
  EXPECT_EQ(ValueBytes("ABC"), (std::vector<std::uint8_t>{0x0A, 0xBC}));
  EXPECT_EQ(ValueBytes(std::string(64, 'f')), std::vector<std::uint8_t>(32, 0xFF));
  for (const std::string& bad :
       {std::string(), std::string("0x"), std::string("0xG1"), std::string("12 34"), std::string(65, 'f')}) {
    EXPECT_EQ(ValueBytes(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace duomira::checksum
