#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace duomira::platform {
namespace {

// Reading at an offset fills what the file holds there, less only at its end.
TEST(RegularFileTest, ReadAtFillsFromTheOffset) {
  test::TempDir dir;
  std::string content(300000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + (i >> 9));
  const RegularFile file(dir.Write("data.bin", content));
  const struct {
    std::uint64_t offset;
    std::size_t length;
    std::size_t got;
  } cases[] = {{0, 1000, 1000}, {123457, 70000, 70000}, {299990, 100, 10}, {300000, 8, 0}, {400000, 8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    std::string into(c.length, '\0');
    ASSERT_EQ(file.ReadAt(c.offset, reinterpret_cast<std::uint8_t*>(into.data()), c.length), c.got);
    EXPECT_EQ(into.substr(0, c.got),
              content.substr(static_cast<std::size_t>(std::min<std::uint64_t>(c.offset, content.size())), c.got));
  }
}

// A file written to after it was opened has another stamp: one given another time of its
// last change, and one grown.
TEST(RegularFileTest, AStampTellsAFileWrittenTo) {
  test::TempDir dir;
  const std::string name = dir.Write("fw.hex", "0123456789");
  const RegularFile file(name);
  const FileStamp opened = file.Stamp();
  EXPECT_EQ(opened.size, 10u);
  EXPECT_EQ(file.Stamp(), opened);
  const std::filesystem::path path = test::PathOf(name);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
  const FileStamp touched = file.Stamp();
  EXPECT_NE(touched, opened);
  std::ofstream(path, std::ios::binary | std::ios::app) << "x";
  EXPECT_NE(file.Stamp(), touched);
  EXPECT_EQ(file.Stamp().size, 11u);
}

}  // namespace
}  // namespace duomira::platform
