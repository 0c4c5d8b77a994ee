#include "platform/byte_buffer.h"

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

TEST(ByteBufferTest, GrowingKeepsTheBytesBelowTheOldSize) {
  ByteBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  for (std::size_t size = 1; size <= 100000; size = size * 3 + 1) {
    const std::size_t old = buffer.size();
    buffer.resize(size);
    for (std::size_t i = old; i < size; ++i) buffer[i] = static_cast<std::uint8_t>(i * 7);
  }
  for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 7));
  buffer.resize(3);
  EXPECT_EQ(buffer.size(), 3u);
  EXPECT_EQ(buffer.bytes().size(), 3u);
}

// Appending keeps both buffers' bytes in order, whether later's pages move (large, this
// buffer ending on a page boundary or inside a page) or are copied (small); bytes later
// held beyond its size do not show through where the buffer grows with zeros after.
TEST(ByteBufferTest, AppendingKeepsBothBuffersBytes) {
  const std::size_t page = 4096;
  for (const std::size_t size1 : {std::size_t{0}, std::size_t{1}, page, 5 * page + 17, std::size_t{9} << 20}) {
    for (const std::size_t size2 : {std::size_t{1}, page + 3, std::size_t{3} << 20, (std::size_t{6} << 20) + 5}) {
      ByteBuffer buffer;
      buffer.resize(size1);
      for (std::size_t i = 0; i < size1; ++i) buffer[i] = static_cast<std::uint8_t>(i * 7 + 1);
      ByteBuffer later;
      later.resize(size2 + 100, 0xEE);
      later.resize(size2);
      for (std::size_t i = 0; i < size2; ++i) later[i] = static_cast<std::uint8_t>(i * 11 + 3);
      buffer.Append(std::move(later));
      EXPECT_TRUE(later.empty());
      ASSERT_EQ(buffer.size(), size1 + size2);
      for (std::size_t i = 0; i < size1; ++i) ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 7 + 1)) << size1 << " " << size2;
      for (std::size_t i = 0; i < size2; ++i) {
        ASSERT_EQ(buffer[size1 + i], static_cast<std::uint8_t>(i * 11 + 3)) << size1 << " " << size2 << " " << i;
      }
      buffer.resize(size1 + size2 + 200, 0);
      for (std::size_t i = size1 + size2; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << size1 << " " << size2 << " " << i;
    }
  }
}

// A buffer whose last huge page its bytes were to fill less than half takes 4 KiB pages
// there; filled and then grown, it keeps its bytes.
TEST(ByteBufferTest, ABufferWithoutAHugePageAtItsEndGrows) {
  ByteBuffer buffer;
  buffer.reserve((std::size_t{6} << 20) + 100);
  buffer.resize((std::size_t{6} << 20) + 100);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(i * 5 + 1);
  buffer.resize(std::size_t{10} << 20, 0);
  for (std::size_t i = 0; i < (std::size_t{6} << 20) + 100; ++i) ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 5 + 1)) << i;
  for (std::size_t i = (std::size_t{6} << 20) + 100; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST(ByteBufferTest, MoreThanTheLimitIsOutOfMemory) {
  ByteBuffer buffer;
  buffer.resize(10);
  try {
    buffer.resize(ByteBuffer::kMaxSize + 1);
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_STREQ(error.what(), "Out of memory while expanding memory stream");
  }
  EXPECT_EQ(buffer.size(), 10u);
  EXPECT_THROW(buffer.reserve(ByteBuffer::kMaxSize + 1), PlatformError);
}

TEST(ByteBufferTest, GrowingWithAValueFillsExactlyTheNewBytes) {
  ByteBuffer buffer;
  buffer.resize(100, 0xAA);
  buffer.resize(10);
  // Bytes once handed out keep their old values until filled again, zeros included.
  buffer.resize(200, 0x00);
  buffer.resize(300, 0x55);
  buffer.resize(1 << 20, 0x00);  // beyond what the buffer ever held
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const std::uint8_t expected = i < 10 ? 0xAA : i < 200 ? 0x00 : i < 300 ? 0x55 : 0x00;
    ASSERT_EQ(buffer[i], expected) << i;
  }
  buffer.resize(50, 0x77);  // shrinking fills nothing
  EXPECT_EQ(buffer.size(), 50u);
  EXPECT_EQ(buffer[49], 0x00);
}

}  // namespace
}  // namespace duomira::platform
