#include "checksum/verify_checksum.h"

#include <gtest/gtest.h>

#include "image/image_builder.h"
#include "support/images.h"

namespace duomira::checksum {
namespace {

using image::AddressRange;

// An application of 0x40 bytes at 0x08000000 whose value, by `algorithm` over the range
// 0x08000000..0x0800007F without the field, is stored at 0x08000040 in `order`; the gap after
// the field is undefined (fill FF).
image::FirmwareImage ImageWithValue(const Algorithm& algorithm, ByteOrder order, std::vector<std::uint8_t>* field = nullptr) {
  std::vector<std::uint8_t> application(0x40);
  for (std::size_t k = 0; k < application.size(); ++k) application[k] = static_cast<std::uint8_t>(k * 7);
  std::vector<std::uint8_t> covered = application;
  covered.resize(0x80 - algorithm.CheckValue().byteCount(), 0xFF);
  const std::vector<std::uint8_t> value = algorithm.Compute(covered).Bytes(order);
  if (field) *field = value;
  image::ImageBuilder builder;
  builder.Define(0x08000000, application);
  builder.Define(0x08000040, value);
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

const ChecksumScope kScope{AddressRange{0x08000000, 0x0800007F}, std::nullopt, {}};

TEST(VerifyChecksumTest, StoredValuesOfEveryWidthAndByteOrderMatch) {
  for (const std::string_view name : {"CRC-8/SMBUS", "CRC-12/UMTS", "CRC-16/MODBUS", "CRC-24/OPENPGP", "CRC-32/MPEG-2",
                                      "CRC-32/STM32", "CRC-40/GSM", "CRC-64/XZ", "SUM-8/NEG", "FLETCHER-32", "SHA-256"}) {
    const Algorithm algorithm = *FindAlgorithm(name).algorithm;
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const image::FirmwareImage image = ImageWithValue(algorithm, order);
      const VerifyOutcome outcome = VerifyChecksum(image, algorithm, kScope, 0x08000040, order);
      ASSERT_TRUE(outcome.verification) << name << ": " << outcome.error;
      EXPECT_TRUE(outcome.verification->matches) << name;
      EXPECT_EQ(outcome.verification->covered.byteCount, 0x80 - algorithm.CheckValue().byteCount()) << name;
    }
  }
}

TEST(VerifyChecksumTest, AMismatchShowsBothValues) {
  const Algorithm crc = *FindAlgorithm("CRC-16/IBM-3740").algorithm;
  std::vector<std::uint8_t> field;
  const image::FirmwareImage image = ImageWithValue(crc, ByteOrder::kBig, &field);
  // Read in the other byte order the value is another number.
  const VerifyOutcome swapped = VerifyChecksum(image, crc, kScope, 0x08000040, ByteOrder::kLittle);
  ASSERT_TRUE(swapped.verification);
  EXPECT_FALSE(swapped.verification->matches);
  EXPECT_EQ(swapped.verification->stored, ChecksumValue::Number(field[1] << 8 | field[0], 16));
  EXPECT_EQ(swapped.verification->computed, ChecksumValue::Number(field[0] << 8 | field[1], 16));
  // Another range gives another value.
  const VerifyOutcome shorter =
      VerifyChecksum(image, crc, {AddressRange{0x08000000, 0x0800003F}, std::nullopt, {}}, 0x08000040, ByteOrder::kBig);
  EXPECT_FALSE(shorter.verification->matches);
}

TEST(VerifyChecksumTest, StrayHighBitsOfANarrowCrcDoNotMatch) {
  // CRC-12/UMTS takes two bytes; a field whose top four bits are set is not its value.
  const Algorithm crc = *FindAlgorithm("CRC-12/UMTS").algorithm;
  std::vector<std::uint8_t> field;
  image::FirmwareImage image = ImageWithValue(crc, ByteOrder::kBig, &field);
  image::ImageBuilder builder;
  for (const image::AddressRun& run : image.runs()) builder.Define(run.start, run.bytes);
  builder.Define(0x08000040, std::vector<std::uint8_t>{static_cast<std::uint8_t>(field[0] | 0xF0), field[1]});
  image = std::move(builder).Build(image::FileFormat::kHex, 0xFF);
  const VerifyOutcome outcome = VerifyChecksum(image, crc, kScope, 0x08000040, ByteOrder::kBig);
  EXPECT_FALSE(outcome.verification->matches);
  EXPECT_EQ(outcome.verification->stored.bits(), 16u);
}

TEST(VerifyChecksumTest, AFieldTheImageDoesNotHoldIsAnError) {
  const Algorithm crc = *FindAlgorithm("CRC-32").algorithm;
  const image::FirmwareImage image = ImageWithValue(crc, ByteOrder::kLittle);
  EXPECT_EQ(VerifyChecksum(image, crc, kScope, 0x08000042, ByteOrder::kLittle).error,
            "the 4-byte value at 0x08000042 is not defined in the image");
  EXPECT_EQ(VerifyChecksum(image, crc, kScope, 0xFFFFFFFE, ByteOrder::kLittle).error,
            "the 4-byte value at 0xFFFFFFFE runs past 0xFFFFFFFF");
}

}  // namespace
}  // namespace duomira::checksum
