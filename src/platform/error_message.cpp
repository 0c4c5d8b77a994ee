#include "platform/error_message.h"

#include <exception>
#include <new>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

constexpr const char* kUnexpectedError = "Unexpected internal error";

}  // namespace

ErrorReport ReportForCurrentException() {
  try {
    throw;
  } catch (const PlatformError& error) {
    return {error.what(), error.detail()};
  } catch (const std::bad_alloc&) {
    return {PlatformError::OutOfMemory().what(), {}};
  } catch (const std::exception& error) {
    const std::string text = error.what();
    return {text.empty() ? kUnexpectedError : text, {}};
  } catch (...) {
    return {kUnexpectedError, {}};
  }
}

std::string MessageForCurrentException() { return ReportForCurrentException().message; }

}  // namespace duomira::platform
