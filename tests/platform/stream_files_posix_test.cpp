#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "file_replace_checks.h"
#include "platform/named_descriptor_posix.h"
#include "platform/stream_input.h"
#include "platform/stream_output.h"
#include "support/temp_dir.h"

namespace duomira::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

TEST(StreamFilesTest, WhatIsReadAsAStream) {
  test::TempDir dir;
  const std::string fifo = dir.File("in.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(IsStreamInput("-"));
  EXPECT_TRUE(IsStreamInput(fifo));
  EXPECT_FALSE(IsStreamInput(dir.Write("fw.hex", "x")));
  EXPECT_FALSE(IsStreamInput(dir.File("missing.hex")));
  EXPECT_FALSE(IsStreamInput("/dev/null"));
}

// A FIFO is read to its end as its writer writes, in more than one buffer's worth.
TEST(StreamFilesTest, AFifoIsReadWhole) {
  test::TempDir dir;
  const std::string fifo = dir.File("in.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string sent(300000, '\0');
  for (std::size_t k = 0; k < sent.size(); ++k) sent[k] = static_cast<char>(k * 7);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    for (std::size_t at = 0; at < sent.size();) at += static_cast<std::size_t>(::write(fd, sent.data() + at, sent.size() - at));
    ::close(fd);
  });
  const ByteBuffer got = ReadStreamInput(fifo);
  writer.join();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.data()), got.size()), sent);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A FIFO, a device and an open descriptor are written as streams and stay what they are.
TEST(StreamFilesTest, StreamsAreWrittenAndStay) {
  test::TempDir dir;
  const std::string fifo = dir.File("out.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    received = ReadAll(fd);
    ::close(fd);
  });
  ReplaceFileContents(fifo, [](ContentSink& sink) {
    sink.Write(Bytes("one "));
    sink.Write(Bytes("two"));
  });
  reader.join();
  EXPECT_EQ(received, "one two");
  EXPECT_TRUE(fs::is_fifo(fifo));

  ReplaceFileContents("/dev/null", Bytes("gone"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string named = "/dev/fd/" + std::to_string(pipe[1]);
  EXPECT_EQ(DescriptorNamed(named), pipe[1]);
  ReplaceFileContents(named, Bytes("through the descriptor"));
  ::close(pipe[1]);
  EXPECT_EQ(ReadAll(pipe[0]), "through the descriptor");
  ::close(pipe[0]);
  // Closed now, the name stands for nothing open.
  EXPECT_EQ(DescriptorNamed(named), std::nullopt);
  EXPECT_EQ(DescriptorNamed("/dev/stdout"), 1);
  EXPECT_EQ(DescriptorNamed("/dev/fd/x"), std::nullopt);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.fifo"});
}

// A regular file or a new name is no stream: the safe replace takes them.
TEST(StreamFilesTest, WhatIsNoStreamIsLeftToTheReplace) {
  test::TempDir dir;
  bool called = false;
  EXPECT_FALSE(WriteAsStream(dir.File("new.bin"), [&](ContentSink&) { called = true; }));
  EXPECT_FALSE(WriteAsStream(dir.Write("old.bin", "x"), [&](ContentSink&) { called = true; }));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace duomira::platform
