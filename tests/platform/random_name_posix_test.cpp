#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/random_name.h"

namespace duomira::platform {
namespace {

// Two processes that start alike, as a forked child and its parent do, draw different names.
TEST(RandomNameTest, AForkedChildDrawsANameOfItsOwn) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string name = RandomName();
    ::_exit(::write(channel[1], name.data(), name.size()) == 16 ? 0 : 1);
  }
  ::close(channel[1]);
  const std::string own = RandomName();
  char theirs[16];
  ASSERT_EQ(::read(channel[0], theirs, sizeof theirs), 16);
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_NE(std::string(theirs, sizeof theirs), own);
}

}  // namespace
}  // namespace duomira::platform
