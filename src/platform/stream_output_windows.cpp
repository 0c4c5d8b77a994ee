#include "platform/stream_output.h"

#include <windows.h>

#include <algorithm>

#include "platform/cancellation.h"
#include "platform/platform_error.h"
#include "platform/windows_error_text.h"

namespace duomira::platform {
namespace {

class HandleSink : public ContentSink {
 public:
  HandleSink(HANDLE handle, const std::string& fileName) : handle_(handle), fileName_(fileName) {}
  void Write(std::span<const std::uint8_t> part) override {
    ThrowIfCancelled();
    while (!part.empty()) {
      DWORD written = 0;
      const auto piece = static_cast<DWORD>(std::min<std::size_t>(part.size(), 1u << 30));
      if (!::WriteFile(handle_, part.data(), piece, &written, nullptr) || written == 0) {
        throw PlatformError::StreamWriteError(FileReason(fileName_, WindowsErrorText(::GetLastError())));
      }
      part = part.subspan(written);
    }
  }

 private:
  HANDLE handle_;
  const std::string& fileName_;
};

}  // namespace

bool WriteAsStream(const std::string& fileName, const std::function<void(ContentSink&)>& produce) {
  if (fileName != "-") return false;
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE || output == nullptr) {
    throw PlatformError::CannotCreateFile(fileName, FileReason(fileName, WindowsErrorText(ERROR_INVALID_HANDLE)));
  }
  HandleSink sink(output, fileName);
  produce(sink);
  return true;
}

}  // namespace duomira::platform
