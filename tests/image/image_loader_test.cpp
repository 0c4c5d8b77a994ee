#include "image/image_loader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_error.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::image {
namespace {

class RecordingSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A valid HEX text whose bytes differ from those of its own text read as BIN.
const std::string kHexText = test::HexText({test::DataRecord(0x0001, {0xAB}), test::kEndRecord});

class ImageLoaderTest : public ::testing::Test {
 protected:
  bool Load(const std::string& file, const std::string& fill, std::int32_t format, const std::string& label = "文件1") {
    image = TFirmwareImage();
    sink.messages.clear();
    return LoadImageFile(label, file, image, fill, format, sink);
  }

  test::TempDir dir;
  TFirmwareImage image;
  RecordingSink sink;
};

TEST_F(ImageLoaderTest, FormatByChoiceAndExtension) {
  std::filesystem::create_directory(dir.File("dir.hex"));
  const std::pair<std::string, std::int32_t> asHex[] = {
      {"fw.hex", 0}, {"FW.HEX", 0}, {"fw.Hex", 0}, {"fw.bin", 2}, {"fw", 2},
  };
  const std::pair<std::string, std::int32_t> asBin[] = {
      {"fw.hex.bak", 0}, {"fw.ihx", 0}, {"fw", 0}, {"fw.", 0}, {"dir.hex/fw", 0},
      {"fw.hex", 1},     {"fw.hex", -1}, {"fw.hex", 3},
  };
  for (const auto& [name, format] : asHex) {
    ASSERT_TRUE(Load(dir.Write(name, kHexText), "FF", format)) << name;
    EXPECT_EQ(image.Kind, ikHex) << name;
    EXPECT_EQ(image.MaxAddr, 1u) << name;
  }
  for (const auto& [name, format] : asBin) {
    ASSERT_TRUE(Load(dir.Write(name, kHexText), "FF", format)) << name;
    EXPECT_EQ(image.Kind, ikBin) << name << " " << format;
    EXPECT_EQ(test::AsString(image.Data.bytes()), kHexText) << name;
    EXPECT_EQ(image.MinAddr, 0u);
    EXPECT_EQ(image.MaxAddr, kHexText.size() - 1);
    EXPECT_TRUE(image.Used.empty());
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ImageLoaderTest, FillTexts) {
  const std::string file = dir.Write("fw.hex", kHexText);
  const std::pair<std::string, int> accepted[] = {{"00", 0},     {"0", 0},   {"FF", 255},       {"ff", 255},
                                                  {"7f", 127},   {"0FF", 255}, {"000000FF", 255}};
  for (const auto& [fill, value] : accepted) {
    ASSERT_TRUE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(image.Data[0], value) << fill;
  }
  for (const std::string fill : {"", "100", "-1", " 00", "00 ", "0x10", "G0", "FFFFFFFF", "123456789"}) {
    EXPECT_FALSE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(sink.messages, std::vector<std::string>{"文件1填充值错误,填充值范围：00-FF"}) << fill;
    EXPECT_EQ(image.Kind, ikNone) << fill;
  }
}

TEST_F(ImageLoaderTest, BinIgnoresTheFillText) {
  const std::string file = dir.Write("fw.bin", "\x01\x02\x03");
  for (const std::string fill : {"", "zz", "100"}) {
    ASSERT_TRUE(Load(file, fill, 0)) << fill;
    EXPECT_EQ(test::AsString(image.Data.bytes()), "\x01\x02\x03");
    EXPECT_EQ(image.MaxAddr, 2u);
  }
}

TEST_F(ImageLoaderTest, EmptyBinFile) {
  ASSERT_TRUE(Load(dir.Write("empty.bin", ""), "", 0));
  EXPECT_EQ(image.Kind, ikBin);
  EXPECT_TRUE(image.Data.empty());
  EXPECT_EQ(image.MinAddr, 0u);
  EXPECT_EQ(image.MaxAddr, 0xFFFFFFFFu);
}

TEST_F(ImageLoaderTest, MessagesNameTheBlockNotTheFile) {
  std::filesystem::create_directory(dir.File("folder.hex"));
  const std::string bad = dir.Write("bad.hex", ":0100000001FF\r\n");
  const struct {
    std::string file;
    std::string fill;
    std::string label;
    std::string message;
  } cases[] = {
      {dir.File("missing.hex"), "FF", "文件1", "文件1不存在！"},
      // The existence test comes first.
      {dir.File("missing.hex"), "zz", "文件2", "文件2不存在！"},
      {dir.File("folder.hex"), "FF", "文件2", "文件2不存在！"},
      {bad, "FF", "文件2", "打开文件2出错!"},
      {bad, "1FF", "文件1", "文件1填充值错误,填充值范围：00-FF"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Load(c.file, c.fill, 0, c.label)) << c.file;
    EXPECT_EQ(sink.messages, std::vector<std::string>{c.message}) << c.file;
  }
  // A failed HEX load leaves the image partly read.
  EXPECT_FALSE(Load(bad, "FF", 0));
  EXPECT_EQ(image.Kind, ikHex);
}

TEST_F(ImageLoaderTest, AFileThatCannotBeReadIsAPlatformError) {
  const std::string fifo = dir.File("fifo.bin");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::int32_t format : {kFormatBin, kFormatHex}) {
    try {
      Load(fifo, "00", format);
      ADD_FAILURE() << format;
    } catch (const platform::PlatformError& error) {
      EXPECT_EQ(error.what(), "Cannot open file " + fifo);
    }
  }
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace duomira::image
