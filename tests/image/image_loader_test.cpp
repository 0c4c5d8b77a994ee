/*
 * Tests of the loader that turns a file block (label, path, format choice, fill text, base text,
 * strict flag and reader options) into a loaded image, or into messages and detail lines on a
 * recording sink. The fixture's Load clears the sink, calls LoadImageFile and keeps the optional
 * result, so each assertion sees only the last call's output. The cases cover how a format is
 * picked (by choice index, by extension, by content), the checks on fill and base texts, failures
 * with their per-file detail lines, warnings and strict blocks, and loading of content already in
 * memory. Each test writes its files into the fixture's temporary directory.
 */
#include "image/image_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/page_memory.h"
#include "platform/platform_error.h"
#include "support/container_files.h"
#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/recording_sink.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"
#include "support/unopenable_file.h"

namespace duomira::image {
namespace {

using test::RecordingSink;

// A valid HEX text whose bytes differ from those of its own text read as BIN.
const std::string kHexText = test::HexText({test::DataRecord(0x0001, {0xAB}), test::kEndRecord});

class ImageLoaderTest : public ::testing::Test {
 protected:
  // Builds the block in the field order label, file, format choice, fill, base, strict. The format
  // is a combo index mapped by FormatChoiceFromIndex, where 0 means detect and any index outside 1
  // to 8 means BIN. Clearing both lists first means a successful load leaves them empty and a
  // failed one leaves only its own entries.
  bool Load(const std::string& file, const std::string& fill, int format, const std::string& label = "文件1",
            const std::string& base = "0", bool strict = false) {
    sink.messages.clear();
    sink.details.clear();
    loaded = LoadImageFile({label, file, FormatChoiceFromIndex(format), fill, base, strict}, sink);
    return loaded.has_value();
  }
  // Dereferences without a check, so callers ASSERT that Load succeeded before calling it.
  const FirmwareImage& image() const { return *loaded; }

  test::TempDir dir;
  // Empty after a failed load; each Load overwrites it.
  std::optional<LoadedImage> loaded;
  RecordingSink sink;
};

// With choice 0, the extensions hex, ihx and ihex select HEX whatever their case, and choice 2
// forces HEX even for .bin or no extension. The same text read as BIN is one run of its raw bytes
// from 0, so its range ends at its size minus 1. Only the final extension counts (fw.hex.bak), a
// bare trailing dot names nothing, and choice 1 or an index such as -1 or 11 gives BIN.
TEST_F(ImageLoaderTest, FormatByChoiceAndExtension) {
  // A directory named like a HEX file, so dir.hex/fw checks that only the file's own name is
  // looked at, not the folders above it.
  std::filesystem::create_directory(dir.File("dir.hex"));
  const std::pair<std::string, int> asHex[] = {
      {"fw.hex", 0}, {"FW.HEX", 0}, {"fw.Hex", 0}, {"fw.ihx", 0}, {"FW.IHEX", 0}, {"fw.bin", 2}, {"fw", 2},
  };
  const std::pair<std::string, int> asBin[] = {
      {"fw.hex.bak", 0}, {"fw.ihx.txt", 0}, {"fw", 0},      {"fw.", 0},
      {"dir.hex/fw", 0}, {"fw.hex", 1},     {"fw.hex", -1}, {"fw.hex", 11},
  };
  for (const auto& [name, format] : asHex) {
    ASSERT_TRUE(Load(dir.Write(name, kHexText), "FF", format)) << name;
    EXPECT_EQ(image().format(), FileFormat::kHex) << name;
    EXPECT_EQ(image().range(), (AddressRange{1, 1})) << name;
  }
  for (const auto& [name, format] : asBin) {
    ASSERT_TRUE(Load(dir.Write(name, kHexText), "FF", format)) << name;
    EXPECT_EQ(image().format(), FileFormat::kBin) << name << " " << format;
    ASSERT_EQ(image().runs().size(), 1u);
    EXPECT_EQ(test::AsString(image().runs()[0].bytes), kHexText) << name;
    EXPECT_EQ(image().range(), (AddressRange{0, static_cast<std::uint32_t>(kHexText.size() - 1)}));
  }
  EXPECT_TRUE(sink.messages.empty());
}

// The same image, 0xAB at 0x0001, as S-record text and as an ELF file.
const std::string kSrecText = test::SrecRecord(1, 0x0001, {0xAB}) + "\r\n";
// Built once at static initialization: one section that places the single byte 0xAB at address 1,
// the image the other constants also hold.
const std::string kElfBytes = [] {
  test::ElfFile elf(false, false);
  elf.Add(test::ElfFile::Section{".data", 1, 0x2, 0x0001, elf.Append({0xAB}), 1});
  return elf.Bytes();
}();

// The same image in the forms of containers and other texts.
const std::string kUf2Bytes = test::Uf2Block({.target = 1, .payload = {0xAB}});
const std::string kDfuseBytes = test::DfuseFile({{0, "", {{1, {0xAB}}}}});
const std::string kTiTxtText = "@0001\r\nAB\r\nq\r\n";
const std::string kVmemText = "@1 AB\r\n";

// By choice, else by the extension the format table names, else by the content (ELF, UF2
// and DfuSe by their magic bytes, TI-TXT by its "@"), else BIN. An extension of a form
// that is only written names nothing to read.
TEST_F(ImageLoaderTest, FormatByChoiceExtensionOrContent) {
  // The content is a reference to the namespace-level constants, which outlive the array. With
  // choice 0, an extension that names a format wins over content, so ELF bytes in fw.bin read as
  // BIN. Other names fall to content: fw.img holds ELF or DfuSe, fw.c holds TI-TXT by its '@', and
  // HEX or S-record text in fw.txt or fw.h has no magic bytes and reads as BIN. A nonzero choice
  // overrides both.
  const struct {
    std::string name;
    const std::string& content;
    int choice;
    FileFormat format;
  } cases[] = {
      {"fw.s19", kSrecText, 0, FileFormat::kSrec},    {"FW.S28", kSrecText, 0, FileFormat::kSrec},
      {"fw.s37", kSrecText, 0, FileFormat::kSrec},    {"fw.Srec", kSrecText, 0, FileFormat::kSrec},
      {"fw.mot", kSrecText, 0, FileFormat::kSrec},    {"fw.SX", kSrecText, 0, FileFormat::kSrec},
      {"fw.elf", kElfBytes, 0, FileFormat::kElf},     {"fw.AXF", kElfBytes, 0, FileFormat::kElf},
      {"a.out", kElfBytes, 0, FileFormat::kElf},      {"firmware", kElfBytes, 0, FileFormat::kElf},
      {"fw.img", kElfBytes, 0, FileFormat::kElf},     {"fw.elf.txt", kElfBytes, 0, FileFormat::kElf},
      {"fw.txt", kSrecText, 0, FileFormat::kBin},     {"fw.bin", kElfBytes, 0, FileFormat::kBin},
      {"fw.hex", kElfBytes, 4, FileFormat::kElf},     {"fw.elf", kSrecText, 3, FileFormat::kSrec},
      {"fw.s19", kElfBytes, 1, FileFormat::kBin},     {"fw.elf", kHexText, 2, FileFormat::kHex},
      {"fw.uf2", kUf2Bytes, 0, FileFormat::kUf2},     {"fw.UF2", kUf2Bytes, 0, FileFormat::kUf2},
      {"fw", kUf2Bytes, 0, FileFormat::kUf2},         {"fw.bin", kUf2Bytes, 0, FileFormat::kBin},
      {"fw.dfu", kDfuseBytes, 0, FileFormat::kDfuse}, {"fw.img", kDfuseBytes, 0, FileFormat::kDfuse},
      {"fw.txt", kTiTxtText, 0, FileFormat::kTiTxt},  {"FW.TXT", kTiTxtText, 0, FileFormat::kTiTxt},
      {"fw.txt", kHexText, 0, FileFormat::kBin},      {"fw.c", kTiTxtText, 0, FileFormat::kTiTxt},
      {"fw.h", kHexText, 0, FileFormat::kBin},        {"fw.vmem", kVmemText, 0, FileFormat::kVmem},
      {"fw.MEM", kVmemText, 0, FileFormat::kVmem},    {"fw.bin", kVmemText, 8, FileFormat::kVmem},
      {"fw.bin", kTiTxtText, 7, FileFormat::kTiTxt},  {"fw.bin", kDfuseBytes, 6, FileFormat::kDfuse},
      {"fw.bin", kUf2Bytes, 5, FileFormat::kUf2},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(dir.Write(c.name, c.content), "FF", c.choice)) << c.name << " " << sink.details.front();
    EXPECT_EQ(image().format(), c.format) << c.name << " " << c.choice;
    // Detected formats must give exactly 0xAB at 1, an image of records and the 0xFF fill; BIN
    // cases check only the format, since their bytes are the raw file.
    if (c.format != FileFormat::kBin) {
      EXPECT_EQ(test::RunsOf(image()), (test::Runs{{1, {0xAB}}})) << c.name;
      EXPECT_EQ(image().kind(), ImageKind::kRecords);
      EXPECT_EQ(image().fill(), 0xFF);
    }
  }
}

// The readable formats in the table's order; those only written (9 C array, 10 hex dump)
// are no choice.
TEST(FormatChoiceTest, ItemIndexes) {
  // Index 0 is nullopt, the automatic choice; 1 to 8 follow the readable formats in the table's
  // order.
  const FormatChoice expected[] = {std::nullopt,     FileFormat::kBin,   FileFormat::kHex,   FileFormat::kSrec, FileFormat::kElf,
                                   FileFormat::kUf2, FileFormat::kDfuse, FileFormat::kTiTxt, FileFormat::kVmem};
  for (int index = 0; index < 9; ++index) EXPECT_EQ(FormatChoiceFromIndex(index), expected[index]) << index;
  // Every other index, the write-only 9 and 10, negatives and large values alike, falls back to
  // BIN.
  for (const int index : {-1, 9, 10, 11, 1000}) EXPECT_EQ(FormatChoiceFromIndex(index), FileFormat::kBin) << index;
}

// Formats that leave addresses undefined check the fill text as HEX does; a file its
// format cannot read gives the block's message and a line that says where and why.
TEST_F(ImageLoaderTest, FillAndFailureDetailOfEveryFormatOfRecords) {
  const std::string srec = dir.Write("fw.s19", kSrecText);
  const std::string elf = dir.Write("fw.elf", kElfBytes);
  // S-records and ELF leave gaps, so their fill text is parsed: 100 is above FF and is reported
  // under the block's label, while lower-case 5a gives 0x5A.
  for (const std::string& file : {srec, elf}) {
    EXPECT_FALSE(Load(file, "100", 0, "文件2"));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"文件2填充值错误,填充值范围：00-FF"}) << file;
    ASSERT_TRUE(Load(file, "5a", 0));
    EXPECT_EQ(image().fill(), 0x5A);
  }
  // Each bad file goes through choice 0, so its extension picks the reader whose reason appears;
  // bad.mot starts with ELF magic yet reads as S-records. The detail is the path followed by
  // ":line: reason", or by ": reason" where no line applies. In bad.hex the second record's bytes
  // 01 00 00 00 01 sum to 2, so it needs 0x100 - 2 = FE; in bad.s19 the S9 bytes 03 00 00 sum to 3
  // and need the complement FC. The DfuSe CRC is recomputed after the first byte changes, so the
  // prefix test is what fails.
  const struct {
    std::string file;
    std::string detail;
  } failures[] = {
      {dir.Write("bad.hex", test::DataRecord(0, {1}) + "\r\n:0100000001FF\r\n"), ":2: checksum is FF, the record needs FE"},
      {dir.Write("bad.s19", kSrecText + "\r\nS9030000FD\r\n"), ":3: checksum is FD, the record needs FC"},
      {dir.Write("bad.elf", kElfBytes.substr(0, 40)), ": the file ends inside the ELF header"},
      {dir.Write("bad.mot",
                 "\x7F"
                 "ELF"),
       ":1: the line starts with byte 0x7F, not with 'S'"},
      {dir.Write("bad.uf2", kUf2Bytes.substr(0, 500)),
       ": block 0 at offset 0x00000000: only 500 bytes of its 512 are in the file"},
      {dir.Write("bad.dfu", test::RecomputeDfuCrc("X" + kDfuseBytes.substr(1))),
       ": the file does not start with the DfuSe prefix \"DfuSe\""},
      {dir.Write("bad.txt", "@10\r\nAB\r\nXY\r\nq\r\n"), ":3: character 1 is 'X', not a hexadecimal digit"},
      {dir.Write("bad.vmem", "@1 AB\r\n\r\n@"), ":3: character 1 is an '@' without an address"},
  };
  for (const auto& f : failures) {
    EXPECT_FALSE(Load(f.file, "00", 0, "文件2"));
    EXPECT_EQ(sink.messages, std::vector<std::string>{"打开文件2出错!"}) << f.file;
    EXPECT_EQ(sink.details, std::vector<std::string>{f.file + f.detail});
  }
  // The file is named as the block gives it.
  const std::filesystem::path before = std::filesystem::current_path();
  // A relative name loaded from inside the directory shows the detail keeps the name exactly as
  // the block gives it; the working directory is restored before the assertions so a failure
  // cannot leave it changed.
  std::filesystem::current_path(dir.path());
  EXPECT_FALSE(Load("bad.s19", "00", 0));
  std::filesystem::current_path(before);
  EXPECT_EQ(sink.details, std::vector<std::string>{"bad.s19:3: checksum is FD, the record needs FC"});
}

// The warnings of a read come with the file as the block names it; a strict block fails on
// them with the block's message and a detail line for each.
TEST_F(ImageLoaderTest, WarningsNameTheFileAndFailAStrictBlock) {
  const std::string file = dir.Write("cut.hex", test::HexText({test::HexRecord(0x04, 0, {1}), test::DataRecord(0, {7})}));
  const std::vector<FileWarning> warnings = {
      {file,
       {1,
        "this extended linear address record is ignored: it must hold 2 bytes at offset 0000, it holds 1 byte at offset 0000"}},
      {file, {std::nullopt, "no end record; the file may be cut short"}}};
  ASSERT_TRUE(Load(file, "FF", 0));
  EXPECT_EQ(loaded->warnings, warnings);
  EXPECT_EQ(test::RunsOf(image()), (test::Runs{{0, {7}}}));
  EXPECT_TRUE(sink.messages.empty());

  // The same warnings fail a strict block. Its single detail entry joins one DetailLine per
  // warning with a newline, in the order they were read.
  EXPECT_FALSE(Load(file, "FF", 0, "文件2", "0", true));
  EXPECT_EQ(sink.messages, std::vector<std::string>{"打开文件2出错!"});
  EXPECT_EQ(sink.details,
            std::vector<std::string>{DetailLine(file, warnings[0].warning) + "\n" + DetailLine(file, warnings[1].warning)});
  // Strict or not, a file without doubts loads.
  ASSERT_TRUE(Load(dir.Write("sound.hex", kHexText), "FF", 0, "文件1", "0", true));
  EXPECT_TRUE(loaded->warnings.empty());
}

// The block's options reach the reader.
TEST_F(ImageLoaderTest, FormOptionsReachTheReader) {
  // Two UF2 sequences under different family IDs. Asking for the second family keeps only its
  // block at 0x2000, so the range ends at 0x20FF, and no warning is raised about the other family.
  const std::string file = dir.Write("two.uf2", test::Uf2Sequence(0xE48BFF56, 0, 1) + test::Uf2Sequence(0x68ED2B88, 0x2000, 1));
  // Aggregate order: label, file, format choice (nullopt to detect), fill, base, strict, options.
  FileBlock block{"文件1", file, std::nullopt, "FF", "0", false, {}};
  block.options.uf2Family = 0x68ED2B88;
  loaded = LoadImageFile(block, sink);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(image().range(), (AddressRange{0x2000, 0x20FF}));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_TRUE(loaded->warnings.empty()) << "the family asked for leaves no doubt";

  // One two-byte word 0A0B at word address 1. Little-endian order stores 0B then 0A, and the
  // expected run starts at byte 2, that is word address 1 times 2 bytes per word.
  const std::string vmem = dir.Write("words.mem", "@1 0A0B\r\n");
  block = {"文件1", vmem, std::nullopt, "FF", "0", false, {}};
  block.options.vmem.order = ByteOrder::kLittle;
  loaded = LoadImageFile(block, sink);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(test::RunsOf(image()), (test::Runs{{2, {0x0B, 0x0A}}}));
  EXPECT_TRUE(sink.messages.empty());
}

// The fill is hexadecimal of any length with leading zeros, in either case, with a value from 0 to
// FF. Empty text, signs, spaces, a 0x prefix, non-digits and values above FF are rejected under
// the block's label; 000000FF passes while FFFFFFFF fails, so the value is checked, not the digit
// count.
TEST_F(ImageLoaderTest, FillTexts) {
  const std::string file = dir.Write("fw.hex", kHexText);
  const std::pair<std::string, int> accepted[] = {{"00", 0},   {"0", 0},     {"FF", 255},      {"ff", 255},
                                                  {"7f", 127}, {"0FF", 255}, {"000000FF", 255}};
  for (const auto& [fill, value] : accepted) {
    ASSERT_TRUE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(image().fill(), value) << fill;
  }
  for (const std::string fill : {"", "100", "-1", " 00", "00 ", "0x10", "G0", "FFFFFFFF", "123456789"}) {
    EXPECT_FALSE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(sink.messages, std::vector<std::string>{"文件1填充值错误,填充值范围：00-FF"}) << fill;
  }
}

// BIN defines every byte, so its fill text is never parsed, even when empty or invalid.
TEST_F(ImageLoaderTest, BinIgnoresTheFillText) {
  const std::string file = dir.Write("fw.bin", "\x01\x02\x03");
  for (const std::string fill : {"", "zz", "100"}) {
    ASSERT_TRUE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(test::AsString(image().runs()[0].bytes), "\x01\x02\x03");
    EXPECT_EQ(image().range(), (AddressRange{0, 2}));
  }
}

// An empty BIN file still loads: an empty image with no range and base 0.
TEST_F(ImageLoaderTest, EmptyBinFile) {
  ASSERT_TRUE(Load(dir.Write("empty.bin", ""), "", 0));
  EXPECT_EQ(image().format(), FileFormat::kBin);
  EXPECT_TRUE(image().empty());
  EXPECT_EQ(image().range(), std::nullopt);
  EXPECT_EQ(image().base(), 0u);
}

// A BIN file sits at its base; the base text is hexadecimal with or without 0x, and the
// file must fit below 2^32 from there. HEX files ignore it.
TEST_F(ImageLoaderTest, BaseAddressOfABinFile) {
  // Sixteen bytes, so a base b covers b to b + 15: FFFFFFF0 ends exactly at FFFFFFFF.
  const std::string bin = dir.Write("dump.bin", std::string(16, '\x5A'));
  const std::string hex = dir.Write("fw.hex", kHexText);
  const std::pair<std::string, std::uint32_t> accepted[] = {{"0", 0},
                                                            {"08000000", 0x08000000},
                                                            {"0x08000000", 0x08000000},
                                                            {"0X8000000", 0x08000000},
                                                            {"ffffff0", 0x0FFFFFF0},
                                                            {"FFFFFFF0", 0xFFFFFFF0},
                                                            {"000000000000100", 0x100}};
  for (const auto& [text, base] : accepted) {
    ASSERT_TRUE(Load(bin, "", 0, "文件2", text)) << text;
    EXPECT_EQ(image().range(), (AddressRange{base, base + 15})) << text;
    EXPECT_EQ(image().base(), base);
  }
  // Rejected: empty text, a bare 0x, signs, spaces, values of 2^32 or more, suffixes and
  // non-digits, each with the range message under the block's label.
  for (const std::string text : {"", "0x", "-1", " 0", "0 ", "100000000", "0x1FFFFFFFF", "8000000h", "lowest", "0g1"}) {
    EXPECT_FALSE(Load(bin, "", 0, "文件2", text)) << text;
    EXPECT_EQ(sink.messages, std::vector<std::string>{"文件2起始地址错误,起始地址范围：0-FFFFFFFF"}) << text;
  }
  // FFFFFFF1 + 15 = 0x100000000, one past the top, so this base gets its own message naming the
  // base, the size and the highest address.
  EXPECT_FALSE(Load(bin, "", 0, "文件1", "FFFFFFF1"));
  EXPECT_EQ(sink.messages, std::vector<std::string>{"文件1起始地址错误,从FFFFFFF1起放不下16字节的文件（最高地址FFFFFFFF）"});
  // An empty file fits anywhere; a HEX file takes no base.
  ASSERT_TRUE(Load(dir.Write("empty.bin", ""), "", 0, "文件1", "FFFFFFFF"));
  EXPECT_EQ(image().base(), 0xFFFFFFFFu);
  // HEX ignores the base text, so even zz passes and the record's own address 1 stands.
  ASSERT_TRUE(Load(hex, "FF", 0, "文件1", "zz"));
  EXPECT_EQ(image().range(), (AddressRange{1, 1}));
}

// Messages use the block's label and detail lines use the file's path. The existence test runs
// before the fill check, so a missing file with fill zz still reports that it is missing. A
// directory also counts as missing, and a fill error leaves one empty detail entry.
TEST_F(ImageLoaderTest, MessagesNameTheBlockNotTheFile) {
  std::filesystem::create_directory(dir.File("folder.hex"));
  const std::string bad = dir.Write("bad.hex", ":0100000001FF\r\n");
  const struct {
    std::string file;
    std::string fill;
    std::string label;
    std::string message;
    std::string detail;  // the file and the reason, on a line of its own
  } cases[] = {
      {dir.File("missing.hex"), "FF", "文件1", "文件1不存在！", dir.File("missing.hex") + ": No such file or directory"},
      // The existence test comes first.
      {dir.File("missing.hex"), "zz", "文件2", "文件2不存在！", dir.File("missing.hex") + ": No such file or directory"},
      {dir.File("folder.hex"), "FF", "文件2", "文件2不存在！", dir.File("folder.hex") + ": is a directory"},
      {bad, "FF", "文件2", "打开文件2出错!", bad + ":1: checksum is FF, the record needs FE"},
      {bad, "1FF", "文件1", "文件1填充值错误,填充值范围：00-FF", ""},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Load(c.file, c.fill, 0, c.label)) << c.file;
    EXPECT_EQ(sink.messages, std::vector<std::string>{c.message}) << c.file;
    EXPECT_EQ(sink.details, std::vector<std::string>{c.detail}) << c.file;
  }
}

TEST_F(ImageLoaderTest, AFileThatCannotBeReadIsAPlatformError) {
  // A file that exists but cannot be opened. Both as BIN (1) and as HEX (2) the loader throws
  // PlatformError, whose message and detail name the path, and puts nothing on the sink.
  const test::UnopenableFile unopenable(dir, "fifo.bin");
  const std::string& fifo = unopenable.name();
  for (const int format : {1, 2}) {
    try {
      Load(fifo, "00", format);
      ADD_FAILURE() << format;
    } catch (const platform::PlatformError& error) {
      EXPECT_EQ(error.what(), "Cannot open file " + fifo);
      // POSIX: "is a FIFO"; Windows: the file is held by another program.
      EXPECT_EQ(error.detail().rfind(fifo + ": ", 0), 0u) << error.detail();
    }
  }
  EXPECT_TRUE(sink.messages.empty());
}

// A text of records as large as those read a block at a time from the file loads as the
// same content read already does: image, warnings, and a failure's message and detail.
TEST_F(ImageLoaderTest, LargeTextsOfRecordsLoadAsTheirContentDoes) {
  // 100,000 HEX data records of 16 bytes at 16k, with the address cut to 16 bits, and the same
  // bytes as S3 records at their full 32-bit address. Each text must be at least kHugePagesFrom
  // long, so the file path reads it in its large-file way.
  std::vector<std::string> hexLines;
  std::string srecText;
  for (std::uint32_t k = 0; k < 100'000; ++k) {
    const std::vector<std::uint8_t> data = test::Sequence(static_cast<std::uint8_t>(k), 16);
    hexLines.push_back(test::DataRecord(static_cast<std::uint16_t>(16 * k), data));
    srecText += test::SrecRecord(3, 16 * k, data) + "\r\n";
  }
  std::vector<std::string> badHex = hexLines;
  // A record near the end whose bytes 01 00 00 00 00 sum to 1 and so need FF, not FE; the whole
  // file fails on that line.
  badHex[99'990] = ":0100000000FE";
  std::vector<std::string> lowerCase = hexLines;
  // Lower-case digits fail a plain read; with lenientHex set, the same text loads.
  lowerCase[70'000] = ":0100000001fe";
  const struct {
    const char* name;
    std::string text;
    bool lenient;
    bool loads;
  } cases[] = {
      {"sound.hex", test::HexText(hexLines) + test::kEndRecord + "\r\n", false, true},
      {"no-end.hex", test::HexText(hexLines), false, true},
      {"bad.hex", test::HexText(badHex), false, false},
      {"lower-case.hex", test::HexText(lowerCase), false, false},
      {"lower-case-read-leniently.hex", test::HexText(lowerCase), true, true},
      {"sound.s37", srecText + test::SrecRecord(7, 0, {}) + "\r\n", false, true},
  };
  for (const auto& c : cases) {
    ASSERT_GE(c.text.size(), platform::kHugePagesFrom) << c.name;
    FileBlock block{"文件1", dir.Write(c.name, c.text), std::nullopt, "FF", "0", false, {}};
    block.options.lenientHex = c.lenient;
    platform::ByteBuffer content;
    content.resize(c.text.size());
    std::copy(c.text.begin(), c.text.end(), content.data());
    RecordingSink contentSink;
    RecordingSink fileSink;
    // The same block is loaded from an in-memory copy and from the file; failure or success,
    // messages, details, warnings, runs and format must all match. The buffer is moved in, so it
    // is built afresh for each case.
    const std::optional<LoadedImage> fromContent = LoadImageContent(block, std::move(content), contentSink);
    const std::optional<LoadedImage> fromFile = LoadImageFile(block, fileSink);
    ASSERT_EQ(fromContent.has_value(), c.loads) << c.name;
    ASSERT_EQ(fromFile.has_value(), c.loads) << c.name;
    EXPECT_EQ(fileSink.messages, contentSink.messages) << c.name;
    EXPECT_EQ(fileSink.details, contentSink.details) << c.name;
    if (!c.loads) continue;
    EXPECT_EQ(fromFile->warnings, fromContent->warnings) << c.name;
    EXPECT_EQ(test::RunsOf(*fromFile), test::RunsOf(*fromContent)) << c.name;
    EXPECT_EQ(fromFile->format(), fromContent->format()) << c.name;
  }
}

// What was read already (standard input, a pipe) loads as a file of its name would; a name
// without a format's extension leaves the choice to the content's test of the table.
TEST_F(ImageLoaderTest, ContentReadAlreadyLoadsAsTheFileWould) {
  // Copies the text into a ByteBuffer and loads it as content under the given name with automatic
  // format; the five-field block leaves strict and options at their defaults.
  const auto load = [this](const std::string& name, const std::string& content) {
    platform::ByteBuffer buffer;
    buffer.resize(content.size());
    std::copy(content.begin(), content.end(), buffer.data());
    return LoadImageContent({"文件1", name, std::nullopt, "00", "0"}, std::move(buffer), sink);
  };
  EXPECT_EQ(load("fw.hex", kHexText)->format(), FileFormat::kHex);
  // "-" has no extension, so content decides: ELF magic is found, while HEX text has none and
  // falls to BIN.
  EXPECT_EQ(load("-", kElfBytes)->format(), FileFormat::kElf);
  EXPECT_EQ(load("-", kHexText)->format(), FileFormat::kBin);
  // The .s19 extension picks S-records, which fail on the HEX text's first line; the detail names
  // "-.s19" as given.
  EXPECT_FALSE(load("-.s19", kHexText));
  EXPECT_EQ(sink.details.back(), "-.s19:1: the line starts with ':', not with 'S'");
}

}  // namespace
}  // namespace duomira::image
