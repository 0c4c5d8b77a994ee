#include "platform/error_message.h"

#include <gtest/gtest.h>

#include <cerrno>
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

TEST(ErrorMessageTest, APlatformErrorBringsItsReason) {
  try {
    throw PlatformError::CannotCreateFile("out/fw.bin", FileReason("out/fw.bin", ErrnoText(EACCES)));
  } catch (...) {
    const ErrorReport report = ReportForCurrentException();
    EXPECT_EQ(report.message, "Cannot create file out/fw.bin");
    EXPECT_EQ(report.detail, "out/fw.bin: Permission denied");
  }
  EXPECT_EQ(FolderAsNamed("out/fw.bin"), "out/");
  EXPECT_EQ(FolderAsNamed("fw.bin"), "./");
  EXPECT_EQ(ErrnoText(ENOENT), "No such file or directory");
}

}  // namespace
}  // namespace duomira::platform
