// Every form that is read and written gives back the image it was given, over a table of
// images: empty, dense, sparse with gaps of every size, at the top of the address space.
// UF2 blocks and Verilog words cover whole aligned units: there the image comes back with
// the fill at the addresses of a unit it left undefined, and exactly where its runs are
// aligned.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image/dfuse_reader.h"
#include "image/dfuse_writer.h"
#include "image/file_content.h"
#include "image/ti_txt_reader.h"
#include "image/ti_txt_writer.h"
#include "image/uf2_reader.h"
#include "image/uf2_writer.h"
#include "image/vmem_reader.h"
#include "image/vmem_writer.h"
#include "support/fixture_random.h"
#include "support/hex_records.h"
#include "support/images.h"

namespace duomira::image {
namespace {

using Defined = std::map<std::uint32_t, std::uint8_t>;

constexpr std::uint8_t kFill = 0xA5;

struct NamedImage {
  std::string name;
  test::Runs pieces;
};

std::vector<NamedImage> Images() {
  test::Random random(23);
  return {
      {"empty", {}},
      {"dense from 0", {{0, random.Data(5000)}}},
      {"sparse",
       {{0x3, random.Data(1)},
        {0x5, random.Data(2)},
        {0x11, random.Data(300)},
        {0x200, random.Data(256)},
        {0x08000000, random.Data(1029)},
        {0x0800FFFE, random.Data(4)}}},
      {"high addresses", {{0xFFFF0000, random.Data(17)}, {0xFFFFFF00, random.Data(256)}}},
      {"the last byte alone", {{0xFFFFFFFF, {0x42}}}},
      {"both ends", {{0, {1, 2, 3}}, {0xFFFFFFFD, {4, 5, 6}}}},
  };
}

// The image padded to whole units of `unit` bytes aligned to `unit`, the fill where it
// leaves an address of such a unit undefined.
Defined Padded(const Defined& defined, std::uint32_t unit) {
  Defined padded;
  for (const auto& [address, byte] : defined) {
    const std::uint64_t first = address & ~std::uint64_t{unit - 1};
    for (std::uint64_t a = first; a < first + unit; ++a) padded.emplace(static_cast<std::uint32_t>(a), kFill);
  }
  for (const auto& [address, byte] : defined) padded[address] = byte;
  return padded;
}

struct Form {
  std::string name;
  std::function<platform::ByteBuffer(const FirmwareImage&)> write;
  std::function<ReadResult(std::span<const std::uint8_t>, FirmwareImage&)> read;
  std::uint32_t unit;  // the aligned unit it writes whole
};

std::vector<Form> Forms() {
  std::vector<Form> forms = {
      {"uf2", [](const FirmwareImage& image) { return FormatUf2(image, 0xE48BFF56); },
       [](std::span<const std::uint8_t> bytes, FirmwareImage& image) { return ReadUf2Image(bytes, image, kFill, std::nullopt); },
       256},
      {"dfuse", [](const FirmwareImage& image) { return FormatDfuse(image, std::nullopt); },
       [](std::span<const std::uint8_t> bytes, FirmwareImage& image) {
         return ReadDfuseImage(bytes, image, kFill, std::nullopt);
       },
       1},
      {"ti-txt", FormatTiTxtText,
       [](std::span<const std::uint8_t> bytes, FirmwareImage& image) { return ReadTiTxtText(AsText(bytes), image, kFill); }, 1},
  };
  for (const unsigned bits : {8u, 16u, 32u, 64u}) {
    for (const ByteOrder order : {ByteOrder::kBig, ByteOrder::kLittle}) {
      const VmemWords words{bits, order};
      // Read back without the word size: the digits of the first word tell it.
      forms.push_back({"vmem " + std::to_string(bits) + (order == ByteOrder::kBig ? " big" : " little"),
                       [words](const FirmwareImage& image) { return FormatVmemText(image, words); },
                       [order](std::span<const std::uint8_t> bytes, FirmwareImage& image) {
                         return ReadVmemText(AsText(bytes), image, kFill, {std::nullopt, order});
                       },
                       bits / 8});
    }
  }
  return forms;
}

TEST(FileFormsRoundTripTest, EveryFormGivesBackItsImage) {
  for (const NamedImage& named : Images()) {
    const FirmwareImage image = test::ImageOf(named.pieces, FileFormat::kHex, kFill);
    for (const Form& form : Forms()) {
      const platform::ByteBuffer file = form.write(image);
      FirmwareImage reread;
      const ReadResult read = form.read(file.bytes(), reread);
      ASSERT_TRUE(read) << form.name << ", " << named.name << ": " << read.failure()->reason;
      EXPECT_EQ(test::Defined(reread), Padded(test::Defined(image), form.unit)) << form.name << ", " << named.name;
      EXPECT_EQ(reread.fill(), kFill);
    }
  }
}

// Runs aligned to the units come back exactly, in every form.
TEST(FileFormsRoundTripTest, AlignedRunsComeBackExactly) {
  test::Random random(24);
  const FirmwareImage image =
      test::ImageOf({{0x0, random.Data(512)}, {0x10000, random.Data(4096)}, {0xFFFFFF00, random.Data(256)}}, FileFormat::kHex, 0);
  for (const Form& form : Forms()) {
    FirmwareImage reread;
    ASSERT_TRUE(form.read(form.write(image).bytes(), reread)) << form.name;
    EXPECT_EQ(test::RunsOf(reread), test::RunsOf(image)) << form.name;
  }
}

// What a container says about the device survives a round trip: UF2's family, DfuSe's
// vendor, product, release and alternate setting.
TEST(FileFormsRoundTripTest, ContainersKeepTheirDevice) {
  FirmwareImage image = test::ImageOf({{0x08000000, test::Sequence(0, 256)}});

  FirmwareImage uf2;
  ASSERT_TRUE(ReadUf2Image(FormatUf2(image, 0x68ED2B88).bytes(), uf2, 0, std::nullopt));
  EXPECT_EQ(uf2.device().uf2Family, 0x68ED2B88u);
  FirmwareImage again;
  ASSERT_TRUE(ReadUf2Image(FormatUf2(uf2, std::nullopt).bytes(), again, 0, std::nullopt));
  EXPECT_EQ(again.device().uf2Family, 0x68ED2B88u) << "written with the family it was read with";

  image.SetDevice({std::nullopt, UsbDevice{0x1209, 0x0001, 0x0200}, 1});
  FirmwareImage dfu;
  ASSERT_TRUE(ReadDfuseImage(FormatDfuse(image, std::nullopt).bytes(), dfu, 0, std::nullopt));
  EXPECT_EQ(dfu.device(), (DeviceFacts{std::nullopt, UsbDevice{0x1209, 0x0001, 0x0200}, 1}));
  ASSERT_TRUE(ReadDfuseImage(FormatDfuse(image, UsbIds{0x0483, 0xDF11}).bytes(), dfu, 0, std::nullopt));
  EXPECT_EQ(dfu.device().dfuDevice, (UsbDevice{0x0483, 0xDF11, 0x0200})) << "the IDs given win over the image's";
  ASSERT_TRUE(ReadDfuseImage(FormatDfuse(test::ImageOf({{0, {1}}}), std::nullopt).bytes(), dfu, 0, std::nullopt));
  EXPECT_EQ(dfu.device(), (DeviceFacts{std::nullopt, UsbDevice{0x0483, 0xDF11, 0xFFFF}, 0})) << "the defaults";
}

}  // namespace
}  // namespace duomira::image
