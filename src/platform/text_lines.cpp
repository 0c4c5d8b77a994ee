#include "platform/text_lines.h"

#include <cstring>

namespace duomira::platform {

LineReader::LineReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {
  if (text.empty()) return;
  if (const void* nul = std::memchr(pos_, '\0', text.size())) end_ = static_cast<const char*>(nul);
}

bool LineReader::Next(std::string_view& line) {
  if (pos_ >= end_) return false;
  const char* lineEnd = pos_;
  while (lineEnd < end_ && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
  line = std::string_view(pos_, static_cast<std::size_t>(lineEnd - pos_));
  SkipLine(line.size());
  return true;
}

void LineReader::SkipLine(std::size_t length) {
  pos_ += length;
  if (pos_ < end_ && *pos_ == '\r') ++pos_;
  if (pos_ < end_ && *pos_ == '\n') ++pos_;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

}  // namespace duomira::platform
