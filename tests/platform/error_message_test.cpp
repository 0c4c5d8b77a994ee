#include "platform/error_message.h"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

std::string MessageFor(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    return MessageForCurrentException();
  }
}

TEST(ErrorMessageTest, EveryFailureHasATextToShow) {
  const struct {
    std::exception_ptr failure;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(PlatformError::CannotCreateFile("out.bin")), "Cannot create file out.bin"},
      {std::make_exception_ptr(std::bad_alloc()), "Out of memory while expanding memory stream"},
      {std::make_exception_ptr(std::out_of_range("index 9 beyond 4")), "index 9 beyond 4"},
      {std::make_exception_ptr(std::runtime_error("")), "Unexpected internal error"},
      {std::make_exception_ptr(42), "Unexpected internal error"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageFor(c.failure), c.message);
}

}  // namespace
}  // namespace duomira::platform
