#include "platform/file_replace.h"

namespace duomira::platform {

void ReplaceFileContents(const std::string& fileName, std::span<const std::uint8_t> content) {
  ReplaceFileContents(fileName, [content](ContentSink& sink) { sink.Write(content); });
}

}  // namespace duomira::platform
