/*
 * Checks EditImage, which applies a list of edits in their given order to a firmware image and
 * returns either the edited image with a record of what was written, or an error text and no
 * image. Each test starts from a 64-byte application at 0x08000000 built with fill 0xFF. It reads
 * back the bytes an edit wrote and compares them with values computed apart from the editor, such
 * as a checksum over the bytes that should be covered. Cases cover checksum fields of many widths
 * and both orders, fields inside their own range, the rules for overwriting defined bytes, number,
 * text and fact stamps, edit order and refused fields.
 */
#include "operations/image_edits.h"

#include <gtest/gtest.h>

#include "checksum/identify_checksum.h"
#include "checksum/verify_checksum.h"
#include "image/image_builder.h"
#include "support/images.h"

namespace duomira::operations {
namespace {

using Bytes = std::vector<std::uint8_t>;
using checksum::ByteOrder;
using image::AddressRange;

// Dereferences the lookup unchecked, so every name passed in must be one that FindAlgorithm knows.
checksum::Algorithm Named(std::string_view name) { return *checksum::FindAlgorithm(name).algorithm; }

// Byte k is (k * 13 + 7) mod 256, so the data starts 07 14 21. Because 13 is odd, no two of the 64
// bytes are equal.
Bytes Application() {
  Bytes bytes(0x40);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 13 + 7);
  return bytes;
}

// The application at 0x08000000 with whatever else is given defined after it; fill FF.
image::FirmwareImage Image(std::initializer_list<std::pair<std::uint32_t, Bytes>> more = {}) {
  // Later definitions go in after the application. The fill of 0xFF is what undefined covered
  // bytes count as in the checksum tests.
  image::ImageBuilder builder;
  builder.Define(0x08000000, Application());
  for (const auto& [address, bytes] : more) builder.Define(address, bytes);
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

// Throws if any requested byte is undefined, so a test also fails when an edit left a hole in its
// field.
Bytes BytesAt(const image::FirmwareImage& image, std::uint32_t address, std::size_t count) {
  const auto defined = test::Defined(image);
  Bytes bytes;
  for (std::size_t k = 0; k < count; ++k) {
    const auto found = defined.find(static_cast<std::uint32_t>(address + k));
    if (found == defined.end()) throw std::runtime_error("byte not defined");
    bytes.push_back(found->second);
  }
  return bytes;
}

EditedImage Edit(std::vector<ImageEdit> edits, OverwriteRules rules = {}, image::FirmwareImage image = Image()) {
  return EditImage(std::move(image), edits, rules);
}

// 128 bytes: the 64-byte application, then 64 undefined bytes where the checksum tests place each
// field so that it ends at 0x0800007F.
constexpr AddressRange kRegion{0x08000000, 0x0800007F};

TEST(ImageEditsTest, InsertedChecksumsVerifyInEveryWidthAndByteOrder) {
  // The field at the end of the region, in the undefined gap after the application, so the
  // value covers the application, the fill before the field and nothing of the field.
  for (const std::string_view name : {"CRC-8/SMBUS", "CRC-12/UMTS", "CRC-16/MODBUS", "CRC-24/OPENPGP", "CRC-32/ISO-HDLC",
                                      "CRC-32/STM32", "CRC-40/GSM", "CRC-64/XZ", "SUM-16", "SHA-256"}) {
    const checksum::Algorithm algorithm = Named(name);
    const std::size_t size = algorithm.CheckValue().byteCount();
    const std::uint32_t at = static_cast<std::uint32_t>(kRegion.last + 1 - size);
    Bytes covered = Application();
    // The expected covered bytes are the application followed by 0xFF fill up to the field, 0x80 -
    // size bytes in all, for example 0x7C bytes for a 4-byte CRC-32.
    covered.resize(0x80 - size, 0xFF);
    for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
      const EditedImage edited = Edit({ChecksumInsertion{algorithm, kRegion, at, order}});
      ASSERT_TRUE(edited.image) << name << ": " << edited.error;
      // The field is checked twice: against Compute over the expected bytes, and by VerifyChecksum
      // reading the value back from the image in the same order.
      EXPECT_EQ(BytesAt(*edited.image, at, size), algorithm.Compute(covered).Bytes(order)) << name;
      const checksum::VerifyOutcome verified =
          checksum::VerifyChecksum(*edited.image, algorithm, {kRegion, std::nullopt, {}}, at, order);
      ASSERT_TRUE(verified.verification) << name;
      EXPECT_TRUE(verified.verification->matches) << name;
    }
  }
}

TEST(ImageEditsTest, AFieldInsideItsRangeIsLeftOutOfIt) {
  // A header field at the start of the application: the CRC covers the bytes around it.
  const checksum::Algorithm crc = Named("CRC-32/MPEG-2");
  // force is needed because the field at 0x08000010 overwrites defined application bytes. The
  // expected CRC is taken over the 0x3C application bytes that remain once the four bytes at
  // offsets 0x10..0x13 are removed.
  const EditedImage edited =
      Edit({ChecksumInsertion{crc, AddressRange{0x08000000, 0x0800003F}, 0x08000010, ByteOrder::kBig}}, {.force = true});
  ASSERT_TRUE(edited.image) << edited.error;
  Bytes around = Application();
  around.erase(around.begin() + 0x10, around.begin() + 0x14);
  EXPECT_EQ(BytesAt(*edited.image, 0x08000010, 4), crc.Compute(around).Bytes(ByteOrder::kBig));
  // Without a range the image from its lowest to its highest address is covered.
  const EditedImage whole = Edit({ChecksumInsertion{crc, std::nullopt, 0x08000040, ByteOrder::kLittle}});
  ASSERT_TRUE(whole.image);
  // The field at 0x08000040 lies just past the application, so the expected value covers the 64
  // application bytes and none of the field.
  EXPECT_EQ(BytesAt(*whole.image, 0x08000040, 4), crc.Compute(Application()).Bytes(ByteOrder::kLittle));
}

// Each case holds some bytes at 0x08000040, or nothing, and stamps 0x11223344 there as four bytes.
// It then expects either the number laid out in the case's order, or the exact refusal text and no
// image.
TEST(ImageEditsTest, DefinedBytesAreOverwrittenOnlyWhereThePlaceholderOrForceAllows) {
  const NumberStamp stamp{0x08000040, 0x11223344, 4, ByteOrder::kLittle};
  struct Case {
    const char* what;
    Bytes held;  // at 0x08000040; empty: undefined
    OverwriteRules rules;
    ByteOrder order;
    std::string error;  // empty: written
  };
  const std::string refused = "the 4-byte field at 0x08000040 would overwrite defined bytes (";
  // A one-byte placeholder must match every defined byte. A wider one must equal the field's bytes
  // in the field's order: DE AD BE EF laid out little-endian is EF BE AD DE and passes, but
  // big-endian fails. Bytes that already hold the value pass with no rule.
  const Case cases[] = {
      {"undefined", {}, {}, ByteOrder::kLittle, ""},
      {"defined, no rule",
       {0xFF, 0xFF, 0xFF, 0xFF},
       {},
       ByteOrder::kLittle,
       refused + "FF FF FF FF); declare them with --placeholder or use --force"},
      {"one-byte placeholder", {0xFF, 0xFF, 0xFF, 0xFF}, {.placeholder = Bytes{0xFF}}, ByteOrder::kLittle, ""},
      {"one-byte placeholder, other bytes",
       {0xFF, 0x00, 0xFF, 0xFF},
       {.placeholder = Bytes{0xFF}},
       ByteOrder::kLittle,
       refused + "00) that are not the placeholder; declare them with --placeholder or use --force"},
      {"number placeholder in the field's order",
       {0xEF, 0xBE, 0xAD, 0xDE},
       {.placeholder = Bytes{0xDE, 0xAD, 0xBE, 0xEF}},
       ByteOrder::kLittle,
       ""},
      {"number placeholder in the other order",
       {0xEF, 0xBE, 0xAD, 0xDE},
       {.placeholder = Bytes{0xDE, 0xAD, 0xBE, 0xEF}},
       ByteOrder::kBig,
       refused + "EF BE AD DE) that are not the placeholder; declare them with --placeholder or use --force"},
      {"placeholder of another width",
       {0xFF, 0xFF, 0xFF, 0xFF},
       {.placeholder = Bytes{0xFF, 0xFF}},
       ByteOrder::kLittle,
       refused + "FF FF FF FF); the placeholder of 2 bytes fits no 4-byte field"},
      {"forced", {1, 2, 3, 4}, {.force = true}, ByteOrder::kLittle, ""},
      {"already the value", {0x44, 0x33, 0x22, 0x11}, {}, ByteOrder::kLittle, ""},
      // Only the defined half must hold the placeholder.
      {"half defined", {0xFF, 0xFF}, {.placeholder = Bytes{0xFF}}, ByteOrder::kLittle, ""},
      {"half defined, no rule",
       {0xFF, 0xFF},
       {},
       ByteOrder::kLittle,
       refused + "FF FF); declare them with --placeholder or use --force"},
  };
  for (const Case& c : cases) {
    NumberStamp ordered = stamp;
    ordered.order = c.order;
    // With nothing held, 0x08000040 stays undefined, because the application ends at 0x0800003F.
    const EditedImage edited = Edit({ordered}, c.rules, c.held.empty() ? Image() : Image({{0x08000040, c.held}}));
    EXPECT_EQ(edited.error, c.error) << c.what;
    if (c.error.empty()) {
      ASSERT_TRUE(edited.image) << c.what;
      EXPECT_EQ(BytesAt(*edited.image, 0x08000040, 4), checksum::ChecksumValue::Number(0x11223344, 32).Bytes(c.order)) << c.what;
    } else {
      EXPECT_FALSE(edited.image) << c.what;
    }
  }
}

TEST(ImageEditsTest, StampsWriteNumbersTextsAndFactsOfTheImage) {
  const EditedImage edited = Edit({
      NumberStamp{0x08000100, 0xAB, 1, ByteOrder::kLittle},
      NumberStamp{0x08000102, 0x1234, 2, ByteOrder::kBig},
      NumberStamp{0x08000104, 0x0102030405060708, 8, ByteOrder::kLittle},
      TextStamp{0x08000110, "v1.2", true},
      TextStamp{0x08000118, "ab", false},
      // Of the image as it stands now: 0x08000000 to 0x08000119.
      FactStamp{0x08000120, ImageFact::kLength, 4, ByteOrder::kLittle},
      FactStamp{0x08000124, ImageFact::kLowest, 4, ByteOrder::kBig},
      FactStamp{0x08000128, ImageFact::kHighest, 4, ByteOrder::kLittle},
  });
  ASSERT_TRUE(edited.image) << edited.error;
  EXPECT_EQ(BytesAt(*edited.image, 0x08000100, 1), Bytes{0xAB});
  EXPECT_EQ(BytesAt(*edited.image, 0x08000102, 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(BytesAt(*edited.image, 0x08000104, 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  // With the flag true a terminating zero is added, so "v1.2" takes five bytes. With the flag
  // false, "ab" takes two and 0x0800011A stays undefined.
  EXPECT_EQ(BytesAt(*edited.image, 0x08000110, 5), (Bytes{'v', '1', '.', '2', 0}));
  EXPECT_EQ(BytesAt(*edited.image, 0x08000118, 2), (Bytes{'a', 'b'}));
  EXPECT_EQ(test::Defined(*edited.image).count(0x0800011A), 0u);
  // Fact stamps read the image as it stands when each one is applied. The length stamp sees
  // 0x08000000..0x08000119, that is 0x11A bytes, stored as 1A 01 00 00.
  EXPECT_EQ(BytesAt(*edited.image, 0x08000120, 4), (Bytes{0x1A, 0x01, 0x00, 0x00}));
  EXPECT_EQ(BytesAt(*edited.image, 0x08000124, 4), (Bytes{0x08, 0x00, 0x00, 0x00}));
  // By the time of this stamp, the length and lowest stamps already define 0x08000120..0x08000127,
  // so the highest address is 0x08000127, stored little-endian as 27 01 00 08.
  EXPECT_EQ(BytesAt(*edited.image, 0x08000128, 4), (Bytes{0x27, 0x01, 0x00, 0x08}));
  // Holds one entry per edit in edit order. Entry 5 is the length stamp, described with its value
  // as eight hex digits.
  ASSERT_EQ(edited.written.size(), 8u);
  EXPECT_EQ(edited.written[5].what, "length 0x0000011A");
}

TEST(ImageEditsTest, ALengthStampedFirstIsCoveredByTheChecksumAfterIt) {
  // A header of length then CRC before the application: the CRC covers the length.
  const checksum::Algorithm crc = Named("CRC-32/ISO-HDLC");
  const AddressRange covered{0x07FFFFF8, 0x0800003F};
  const std::vector<ImageEdit> edits = {FactStamp{0x07FFFFF8, ImageFact::kLength, 4, ByteOrder::kLittle},
                                        ChecksumInsertion{crc, covered, 0x07FFFFFC, ByteOrder::kLittle}};
  const EditedImage edited = Edit(edits);
  ASSERT_TRUE(edited.image) << edited.error;
  // The length is the application's alone: the header was not there when it was stamped.
  EXPECT_EQ(BytesAt(*edited.image, 0x07FFFFF8, 4), (Bytes{0x40, 0, 0, 0}));
  // The range 0x07FFFFF8..0x0800003F minus the CRC's own four bytes at 0x07FFFFFC leaves the
  // length bytes followed by the application.
  Bytes expected = {0x40, 0, 0, 0};
  for (const std::uint8_t byte : Application()) expected.push_back(byte);
  EXPECT_EQ(BytesAt(*edited.image, 0x07FFFFFC, 4), crc.Compute(expected).Bytes(ByteOrder::kLittle));
  // In the other order the CRC is made over fill where the length comes later.
  const std::vector<ImageEdit> reversed = {edits[1], edits[0]};
  const EditedImage late = Edit(reversed);
  ASSERT_TRUE(late.image);
  EXPECT_NE(BytesAt(*late.image, 0x07FFFFFC, 4), BytesAt(*edited.image, 0x07FFFFFC, 4));
}

// Each refusal is returned as error text: 0xFFFFFFFE plus four bytes would need address
// 0x100000001, 0x12345 needs more than 2 bytes, and the highest address 0x0800003F needs more than
// 2 bytes.
TEST(ImageEditsTest, RefusesFieldsThatCannotBeWritten) {
  const struct {
    ImageEdit edit;
    std::string error;
  } cases[] = {
      {NumberStamp{0xFFFFFFFE, 1, 4, ByteOrder::kLittle}, "the 4-byte field at 0xFFFFFFFE runs past 0xFFFFFFFF"},
      {ChecksumInsertion{Named("SHA-256"), std::nullopt, 0xFFFFFFF0, ByteOrder::kLittle},
       "the 32-byte field at 0xFFFFFFF0 runs past 0xFFFFFFFF"},
      {NumberStamp{0x100, 0x12345, 2, ByteOrder::kLittle}, "0x0000000000012345 does not fit in 2 bytes"},
      {NumberStamp{0x100, 1, 3, ByteOrder::kLittle}, "a number is 1, 2, 4 or 8 bytes wide, not 3"},
      {FactStamp{0x100, ImageFact::kHighest, 2, ByteOrder::kLittle},
       "the highest address: 0x000000000800003F does not fit in 2 bytes"},
      {TextStamp{0x100, "", false}, "the text to stamp is empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(Edit({c.edit}).error, c.error);
  // An empty image has no lowest or highest address, so even a length stamp is refused.
  EXPECT_EQ(Edit({FactStamp{0x100, ImageFact::kLength, 4, ByteOrder::kLittle}}, {}, image::FirmwareImage()).error,
            "the image has no bytes, so no length or address to stamp");
}

}  // namespace
}  // namespace duomira::operations
