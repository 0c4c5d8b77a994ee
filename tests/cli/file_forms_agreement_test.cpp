// The new forms against tools that read and write them independently of us: srec_cat
// (package srecord) for TI-TXT, Verilog memory files and C arrays, the host's C compiler for
// the arrays we write, a UF2 parser and a DfuSe writer in Python written from the formats'
// published layouts, and dfu-suffix (package dfu-util) for the DFU suffix and its CRC.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "image/hex_writer.h"
#include "support/fixture_random.h"
#include "support/images.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using Defined = std::map<std::uint32_t, std::uint8_t>;
using test::Concat;
using test::OnPath;
using test::RunTool;
using test::ToolResult;

struct Fixture {
  std::string name;
  test::Runs runs;  // aligned to 8, as srec_cat's Verilog output asks
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

std::vector<Fixture> Fixtures() {
  test::Random random(0x23);
  return {
      {"Stm32Flash", {{0x08000000, random.Data(1024)}, {0x08000800, random.Data(64)}, {0x0800FFF0, random.Data(32)}}},
      {"SmallRunsFromZero", {{0x0, random.Data(8)}, {0x100, random.Data(24)}}},
      {"TopOfTheAddressSpace", {{0xFFFFFF00, random.Data(256)}}},
  };
}

// The image a file reads as when duomira-cli reads it with the options given (by its
// extension or content), as the HEX file it converts it to.
Defined Read(const std::string& file, const std::vector<std::string>& options = {}) {
  const std::string hex = file + ".read.hex";
  const test::CliRun run = test::RunCliWith(Concat({{"convert", file, hex, "--to", "hex"}, options}));
  if (run.status != kExitSuccess) {
    ADD_FAILURE() << file << " could not be read: " << run.err;
    return {};
  }
  return test::Defined(test::HexImage(test::ReadFile(hex)));
}

std::string Shell(const test::TempDir& dir, const std::string& command) {
  const ToolResult result = RunTool(dir, {"sh", "-c", command});
  return result.status == 0 ? result.output : "FAILED (" + std::to_string(result.status) + "): " + result.output;
}

class FileFormsAgreementTest : public ::testing::TestWithParam<Fixture> {
 protected:
  void SetUp() override {
    image_ = test::ImageOf(GetParam().runs, image::FileFormat::kHex, 0xFF);
    input_ = dir_.Write("input.hex", test::AsString(image::FormatHexText(image_).bytes()));
  }

  void Convert(const std::string& output, const std::vector<std::string>& more) {
    const test::CliRun run = test::RunCliWith(Concat({{"convert", input_, output}, more}));
    ASSERT_EQ(run.status, kExitSuccess) << run.err;
  }

  // srec_cat, which warns of TI-TXT addresses beyond MSP430's 20 bits (those above
  // 0xFFFFF), and only of those.
  void SrecCat(const std::vector<std::string>& args) {
    if (!OnPath("srec_cat")) GTEST_SKIP() << "srec_cat (package srecord) is not on PATH; agreement not checked";
    const ToolResult made = RunTool(dir_, Concat({{"srec_cat"}, args}));
    ASSERT_EQ(made.status, 0) << made;
    const bool wide = image_.range()->last > 0xFFFFF;
    if (!wide || made.output.find("warning: addresses") == std::string::npos) {
      EXPECT_TRUE(made.CleanSuccess()) << made;
    }
  }

  test::TempDir dir_;
  image::FirmwareImage image_;
  std::string input_;
};

// srec_cat's TI-TXT is ours byte for byte but for our CR LF, and each reads the other's.
TEST_P(FileFormsAgreementTest, TiTxt) {
  const std::string theirs = dir_.File("srec_cat.txt");
  SrecCat({input_, "-Intel", "-o", theirs, "-TI_TXT"});
  const std::string ours = dir_.File("duomira.txt");
  Convert(ours, {"--to", "ti-txt"});
  std::string ourText = test::ReadFile(ours);
  std::erase(ourText, '\r');
  EXPECT_TRUE(test::SameBytes("TI-TXT", test::ReadFile(theirs), ourText));

  EXPECT_EQ(Read(theirs), test::Defined(image_));
  SrecCat({ours, "-TI_TXT", "-o", dir_.File("back.hex"), "-Intel"});
  EXPECT_EQ(Read(dir_.File("back.hex")), test::Defined(image_));
}

// srec_cat's Verilog files of every width read as the image, also with the bytes of each
// word swapped when read as little-endian words; srec_cat reads ours (it reads no 64-bit
// words: "value has too many bytes").
TEST_P(FileFormsAgreementTest, VerilogMemoryFiles) {
  for (const int bits : {8, 16, 32, 64}) {
    const std::string width = std::to_string(bits);
    const std::string theirs = dir_.File("srec_cat" + width + ".vmem");
    SrecCat({input_, "-Intel", "-o", theirs, "-VMem", width});
    EXPECT_EQ(Read(theirs), test::Defined(image_)) << bits;
    if (bits > 8) {
      const std::string swapped = dir_.File("swapped" + width + ".vmem");
      SrecCat({input_, "-Intel", "-byte-swap", std::to_string(bits / 8), "-o", swapped, "-VMem", width});
      EXPECT_EQ(Read(swapped, {"--vmem-order", "little"}), test::Defined(image_)) << bits;
    }
    if (bits < 64) {
      const std::string ours = dir_.File("duomira" + width + ".vmem");
      Convert(ours, {"--to", "vmem", "--vmem-word", width, "--fill", "FF"});
      const std::string back = dir_.File("back" + width + ".hex");
      SrecCat({ours, "-VMem", "-o", back, "-Intel"});
      EXPECT_EQ(Read(back), test::Defined(image_)) << bits;
    }
  }
}

// Our arrays compiled by the host's compiler hold the image: one array per run, and one
// filled array that equals srec_cat's.
TEST_P(FileFormsAgreementTest, CArraysCompiled) {
  if (!OnPath("cc")) GTEST_SKIP() << "no C compiler (cc) on PATH; the arrays are not compiled";
  const std::string runs = dir_.File("runs.c");
  Convert(runs, {"--to", "c-array"});
  std::string main = "#include <stdio.h>\n#include <stdint.h>\n";
  std::string prints;
  const std::size_t count = GetParam().runs.size();
  for (std::size_t k = 0; k < count; ++k) {
    const std::string name = count == 1 ? "runs" : "runs_" + std::to_string(k);
    main += "extern const uint8_t " + name + "[];\nextern const uint32_t " + name + "_address, " + name + "_length;\n";
    prints += "  for (uint32_t k = 0; k < " + name + "_length; ++k) printf(\"%08X %02X\\n\", (unsigned)(" + name +
              "_address + k), " + name + "[k]);\n";
  }
  main += "int main(void) {\n" + prints + "  return 0;\n}\n";
  dir_.Write("main.c", main);
  std::string expected;
  for (const auto& [address, byte] : test::Defined(image_)) {
    char line[16];
    std::snprintf(line, sizeof line, "%08X %02X\n", static_cast<unsigned>(address), byte);
    expected += line;
  }
  EXPECT_EQ(Shell(dir_, "cd '" + dir_.path().string() + "' && cc -std=c99 -Wall -Werror -o runs runs.c main.c && ./runs"),
            expected);

  // The filled array and srec_cat's, whose holes hold FF, as our fill here.
  const std::string filled = dir_.File("filled.h");
  Convert(filled, {"--to", "c-array", "--c-array", "filled", "--fill", "FF"});
  SrecCat({input_, "-Intel", "-o", dir_.File("eprom.c"), "-C-Array"});
  dir_.Write("both.c",
             "#include <stdio.h>\n#include \"filled.h\"\n"
             "extern const unsigned char eprom[];\nextern const unsigned long eprom_start, eprom_length;\n"
             "int main(void) {\n"
             "  printf(\"%08lX %lu / %08lX %lu\\n\", (unsigned long)filled_address, (unsigned long)filled_length, eprom_start,"
             " eprom_length);\n"
             "  for (uint32_t k = 0; k < filled_length; ++k) if (filled[k] != eprom[k]) { printf(\"differ at %u\\n\", k); }\n"
             "  return 0;\n}\n");
  const image::AddressRange range = *image_.range();
  char extent[64];
  std::snprintf(extent, sizeof extent, "%08X %u / %08X %u\n", range.first, range.last - range.first + 1, range.first,
                range.last - range.first + 1);
  EXPECT_EQ(Shell(dir_, "cd '" + dir_.path().string() + "' && cc -std=c99 -Wall -Werror -o both both.c eprom.c && ./both"),
            extent);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FileFormsAgreementTest, ::testing::ValuesIn(Fixtures()),
                         [](const auto& info) { return info.param.name; });

// The UF2 layout as its format document sets it, checked by a parser of its own: the size a
// multiple of 512, both magic numbers at the start and one at the end of every block, blocks
// numbered 0 to their count - 1, the family flag and ID, payloads of 256 bytes at addresses
// aligned to 256 in ascending order. It prints the payloads, which must be the image's bytes
// with the fill in the rest of each 256-byte block.
constexpr const char* kUf2Parser = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
family = int(sys.argv[2], 16)
assert len(data) % 512 == 0, 'size'
count = len(data) // 512
last = -1
for k in range(count):
    block = data[512 * k:512 * (k + 1)]
    m0, m1, flags, target, size, number, total, fam = struct.unpack('<8I', block[:32])
    (end,) = struct.unpack('<I', block[508:])
    assert (m0, m1, end) == (0x0A324655, 0x9E5D5157, 0x0AB16F30), 'magic of block %d' % k
    assert flags == 0x2000 and fam == family, 'family of block %d' % k
    assert number == k and total == count, 'numbering of block %d' % k
    assert size == 256 and target % 256 == 0 and target > last, 'payload of block %d' % k
    assert block[32 + size:508] == bytes(508 - 32 - size), 'padding of block %d' % k
    last = target
    for i in range(size):
        print('%08X %02X' % (target + i, block[32 + i]))
)";

TEST(Uf2AgreementTest, OurUf2FilesFollowTheSpecification) {
  test::TempDir dir;
  test::Random random(0x2);
  const image::FirmwareImage image =
      test::ImageOf({{0x10000000, random.Data(700)}, {0x100003F0, random.Data(5)}, {0xFFFFFFF0, random.Data(16)}},
                    image::FileFormat::kHex, 0xFF);
  const std::string input = dir.Write("in.hex", test::AsString(image::FormatHexText(image).bytes()));
  ASSERT_EQ(
      test::RunCliWith({"convert", input, dir.File("out.uf2"), "--to", "uf2", "--uf2-family", "RP2040", "--fill", "FF"}).status,
      kExitSuccess);
  dir.Write("parse.py", kUf2Parser);
  std::string expected;
  Defined padded;
  for (const auto& [address, byte] : test::Defined(image)) {
    for (std::uint64_t a = address & ~0xFFull; a < (address & ~0xFFull) + 256; ++a)
      padded.emplace(static_cast<std::uint32_t>(a), 0xFF);
  }
  for (const auto& [address, byte] : test::Defined(image)) padded[address] = byte;
  for (const auto& [address, byte] : padded) {
    char line[16];
    std::snprintf(line, sizeof line, "%08X %02X\n", static_cast<unsigned>(address), byte);
    expected += line;
  }
  EXPECT_EQ(Shell(dir, "python3 '" + dir.File("parse.py") + "' '" + dir.File("out.uf2") + "' E48BFF56"), expected);
}

// A file of two families written by a writer of its own, as concatenated UF2 files are: each
// family reads as its own image.
TEST(Uf2AgreementTest, AMultiFamilyFileReadsTheFamilyAskedFor) {
  test::TempDir dir;
  dir.Write("write.py", R"(
import struct, sys
def blocks(family, base, count, value):
    out = b''
    for k in range(count):
        head = struct.pack('<8I', 0x0A324655, 0x9E5D5157, 0x2000, base + 256 * k, 256, k, count, family)
        out += head + bytes([value + k]) * 256 + bytes(476 - 256) + struct.pack('<I', 0x0AB16F30)
    return out
open(sys.argv[1], 'wb').write(blocks(0xE48BFF56, 0x10000000, 3, 0x10) + blocks(0x68ED2B88, 0x2000, 2, 0x20))
)");
  const std::string file = dir.File("two.uf2");
  ASSERT_EQ(Shell(dir, "python3 '" + dir.File("write.py") + "' '" + file + "'"), "");
  Defined samd;
  for (std::uint32_t k = 0; k < 512; ++k) samd[0x2000 + k] = static_cast<std::uint8_t>(0x20 + k / 256);
  EXPECT_EQ(Read(file, {"--uf2-family", "SAMD21"}), samd);
  const Defined rp2040 = Read(file, {"--uf2-family", "0xE48BFF56"});
  EXPECT_EQ(rp2040.size(), 768u);
  EXPECT_EQ(rp2040.at(0x10000200), 0x12);
}

// dfu-suffix finds the suffix of our DfuSe files sound, CRC included, and makes the same
// suffix for the same file.
TEST(DfuseAgreementTest, DfuSuffixAgreesWithOurSuffix) {
  if (!OnPath("dfu-suffix")) GTEST_SKIP() << "dfu-suffix (package dfu-util) is not on PATH; agreement not checked";
  test::TempDir dir;
  test::Random random(0xD);
  const image::FirmwareImage image = test::ImageOf({{0x08000000, random.Data(3000)}, {0x1FFFF800, random.Data(16)}});
  const std::string input = dir.Write("in.hex", test::AsString(image::FormatHexText(image).bytes()));
  const std::string ours = dir.File("ours.dfu");
  ASSERT_EQ(test::RunCliWith({"convert", input, ours, "--to", "dfuse", "--dfuse-device", "1209:70B1"}).status, kExitSuccess);
  const ToolResult checked = RunTool(dir, {"dfu-suffix", "-c", ours});
  EXPECT_EQ(checked.status, 0) << checked;
  EXPECT_NE(checked.output.find("Vendor ID:\t0x1209\nBCD DFU:\t0x011A\n"), std::string::npos) << checked;
  EXPECT_NE(checked.output.find("Product ID:\t0x70B1"), std::string::npos) << checked;
  EXPECT_EQ(checked.output.find("does not match"), std::string::npos) << checked;

  // Their suffix, CRC included, on our prefix and targets.
  const std::string theirs = dir.Write("theirs.dfu", test::ReadFile(ours));
  ASSERT_EQ(RunTool(dir, {"dfu-suffix", "-D", theirs}).status, 0);
  ASSERT_EQ(RunTool(dir, {"dfu-suffix", "-a", theirs, "-v", "1209", "-p", "70b1", "-d", "ffff", "-S", "011a"}).status, 0);
  EXPECT_TRUE(test::SameBytes("DfuSe file", test::ReadFile(theirs), test::ReadFile(ours)));
}

// A DfuSe file of two targets written by a writer of its own, as ST's tools lay it out.
TEST(DfuseAgreementTest, ADfuseFileOfTwoTargets) {
  test::TempDir dir;
  dir.Write("write.py", R"(
import struct, sys, zlib
def target(alt, name, elements):
    data = b''.join(struct.pack('<2I', address, len(body)) + body for address, body in elements)
    return struct.pack('<6sBI255s2I', b'Target', alt, 1, name, len(data), len(elements)) + data
targets = target(0, b'Internal Flash', [(0x08000000, bytes(range(64))), (0x08004000, b'\xAA' * 8)]) + \
          target(1, b'Option Bytes', [(0x1FFFF800, b'\x5A\xA5')])
data = struct.pack('<5sBIB', b'DfuSe', 1, 11 + len(targets), 2) + targets
data += struct.pack('<4H3sB', 0x2200, 0xDF11, 0x0483, 0x011A, b'UFD', 16)
data += struct.pack('<I', 0xFFFFFFFF & ~zlib.crc32(data))
open(sys.argv[1], 'wb').write(data)
)");
  const std::string file = dir.File("st.dfu");
  ASSERT_EQ(Shell(dir, "python3 '" + dir.File("write.py") + "' '" + file + "'"), "");
  Defined expected;
  for (std::uint32_t k = 0; k < 64; ++k) expected[0x08000000 + k] = static_cast<std::uint8_t>(k);
  for (std::uint32_t k = 0; k < 8; ++k) expected[0x08004000 + k] = 0xAA;
  expected[0x1FFFF800] = 0x5A;
  expected[0x1FFFF801] = 0xA5;
  EXPECT_EQ(Read(file), expected);
  const test::CliRun info = test::RunCliWith({"info", file, "--dfuse-target", "1"});
  EXPECT_EQ(info.status, kExitSuccess);
  EXPECT_NE(info.out.find("1FFFF800---1FFFF801  2"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace duomira::cli
