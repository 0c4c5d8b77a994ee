#include "platform/line_batch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text_sink.h"

namespace duomira::platform {
namespace {

// A sink whose commits fail from the given one on, as an output that ran out of room.
class FailingSink : public TextSink {
 public:
  explicit FailingSink(int failFromCommit) : failFrom_(failFromCommit) {}

  char* Reserve(std::size_t maxLength) override {
    room_.resize(maxLength);
    return room_.data();
  }
  void Commit(char* end) override {
    if (++commits_ >= failFrom_) throw std::runtime_error("write failed");
    text_.append(room_.data(), static_cast<std::size_t>(end - room_.data()));
  }

  int commits_ = 0;
  std::string text_;

 private:
  int failFrom_;
  std::string room_;
};

void WriteLines(LineBatch& lines, int count) {
  for (int k = 0; k < count; ++k) {
    char* line = lines.Room();
    line[0] = 'x';
    line[1] = '\n';
    lines.Done(line + 2);
  }
}

TEST(LineBatchTest, FinishCommitsEveryLine) {
  FailingSink sink(1000);
  LineBatch lines(sink, 2);
  WriteLines(lines, 100000);
  lines.Finish();
  std::string expected;
  for (int k = 0; k < 100000; ++k) expected += "x\n";
  EXPECT_EQ(sink.text_, expected);
}

// A commit that fails ends the writing with its exception; the batch's end commits nothing
// more (a second failing commit while the first exception unwinds would end the program).
TEST(LineBatchTest, AFailedCommitIsNotRepeated) {
  for (const int failing : {1, 2, 3}) {
    FailingSink sink(failing);
    EXPECT_THROW(
        {
          LineBatch lines(sink, 2);
          WriteLines(lines, 200000);
          lines.Finish();
        },
        std::runtime_error);
    EXPECT_EQ(sink.commits_, failing);
  }
}

}  // namespace
}  // namespace duomira::platform
