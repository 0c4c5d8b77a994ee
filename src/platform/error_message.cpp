#include "platform/error_message.h"

#include <exception>
#include <new>

#include "platform/platform_error.h"

namespace duomira::platform {
namespace {

constexpr const char* kUnexpectedError = "Unexpected internal error";

}  // namespace

std::string MessageForCurrentException() {
  try {
    throw;
  } catch (const PlatformError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return PlatformError::OutOfMemory().what();
  } catch (const std::exception& error) {
    const std::string text = error.what();
    return text.empty() ? kUnexpectedError : text;
  } catch (...) {
    return kUnexpectedError;
  }
}

}  // namespace duomira::platform
