#include "platform/stream_input.h"

#include <windows.h>

#include <algorithm>

#include "platform/platform_error.h"
#include "platform/windows_error_text.h"

namespace duomira::platform {

bool IsStreamInput(const std::string& fileName) { return fileName == "-"; }

ByteBuffer ReadStreamInput(const std::string& fileName) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (fileName != "-" || input == INVALID_HANDLE_VALUE || input == nullptr) {
    throw PlatformError::CannotOpenFile(fileName, FileReason(fileName, WindowsErrorText(ERROR_INVALID_HANDLE)));
  }
  return ReadToEnd([input, &fileName](std::uint8_t* into, std::size_t length) -> std::size_t {
    DWORD got = 0;
    if (::ReadFile(input, into, static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30)), &got, nullptr)) return got;
    const DWORD error = ::GetLastError();
    // A pipe whose writer has gone has ended.
    if (error == ERROR_BROKEN_PIPE) return 0;
    throw PlatformError::StreamReadError(FileReason(fileName, WindowsErrorText(error)));
  });
}

}  // namespace duomira::platform
