#include "platform/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform_error.h"
#include "support/mapped_image.h"
#include "support/temp_dir.h"
#include "support/unopenable_file.h"

namespace duomira::platform {
namespace {

TEST(ReadWholeFileTest, ReadsEveryByte) {
  test::TempDir dir;
  std::string content(300000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
  EXPECT_EQ(test::AsString(ReadWholeFile(dir.Write("big.bin", content)).bytes()), content);
  EXPECT_TRUE(ReadWholeFile(dir.Write("empty.bin", "")).empty());
}

TEST(ReadWholeFileTest, WhatCannotBeOpenedIsTheOpenError) {
  test::TempDir dir;
  const test::UnopenableFile fifo(dir, "fifo");
  // A FIFO without a writer must neither block nor be read as an empty file.
  for (const std::string& name : {dir.File("missing"), dir.path().string(), fifo.name()}) {
    try {
      ReadWholeFile(name);
      FAIL() << name;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), "Cannot open file " + name);
    }
  }
}

// Mapped below the size of huge pages, read above it.
TEST(LoadWholeFileTest, HoldsEveryByte) {
  test::TempDir dir;
  for (const std::size_t size : {std::size_t{300000}, (std::size_t{5} << 20) + 3}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31);
    const ByteBuffer loaded = LoadWholeFile(dir.Write("big.bin", content));
    EXPECT_EQ(test::AsString(loaded.bytes()), content);
    EXPECT_NO_THROW(loaded.EnsureIntact());
  }
  EXPECT_TRUE(LoadWholeFile(dir.Write("empty.bin", "")).empty());
}

TEST(LoadWholeFileTest, WhatCannotBeOpenedIsTheOpenError) {
  test::TempDir dir;
  const test::UnopenableFile fifo(dir, "fifo");
  for (const std::string& name : {dir.File("missing"), dir.path().string(), fifo.name()}) {
    try {
      LoadWholeFile(name);
      FAIL() << name;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), "Cannot open file " + name);
    }
  }
}

// A file of 4 GiB, a BIN of the whole address space, made sparse so that it costs no disk.
// Mapped it is taken whole; where it would have to be copied, the error tells its size and
// the limit of a buffer.
TEST(LoadWholeFileTest, AFileOfTheWholeAddressSpace) {
  test::TempDir dir;
  const std::string name = dir.Write("4GiB.bin", "");
  constexpr std::uint64_t kSize = std::uint64_t{1} << 32;
  std::filesystem::resize_file(test::PathOf(name), kSize);
  const auto expectTooLarge = [&name](ByteBuffer (*read)(const std::string&)) {
    try {
      read(name);
      FAIL() << "no error";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.what(), "Cannot read file " + name +
                                  ": it holds 4294967296 bytes, more than the 2147483647 bytes a file read into memory may hold");
    }
  };
  expectTooLarge(&ReadWholeFile);
  if (test::kFilesAreMapped) {
    const ByteBuffer mapped = LoadWholeFile(name);
    EXPECT_EQ(mapped.size(), kSize);
    EXPECT_EQ(mapped[kSize - 1], 0);
  } else {
    expectTooLarge(&LoadWholeFile);
  }
}

}  // namespace
}  // namespace duomira::platform
