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

// Discarding gives back only whole pages inside the range: the bytes around it, on the
// pages it shares with them, stay, in small buffers and in huge pages alike.
TEST(ByteBufferTest, DiscardingKeepsTheBytesAroundTheRange) {
  for (const std::size_t size : {std::size_t{5} << 12, std::size_t{9} << 20}) {
    ByteBuffer buffer;
    buffer.resize(size);
    for (std::size_t i = 0; i < size; ++i) buffer[i] = static_cast<std::uint8_t>(i * 13 + 1);
    const std::size_t from = 100;
    const std::size_t to = size - 4096 - 50;
    buffer.Discard(from, to);
    for (std::size_t i = 0; i < from; ++i) ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 13 + 1)) << size << " " << i;
    for (std::size_t i = to; i < size; ++i) ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 13 + 1)) << size << " " << i;
  }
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
