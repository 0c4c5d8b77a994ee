#include "platform/text_lines.h"

#include <cstring>

namespace duomira::platform {

LineReader::LineReader(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {
  if (text.empty()) return;
  if (const void* nul = std::memchr(pos_, '\0', text.size())) end_ = static_cast<const char*>(nul);
}

bool LineReader::Next(std::string_view& line) {
  if (pos_ >= end_) return false;
  const char* start = pos_;
  while (pos_ < end_ && *pos_ != '\r' && *pos_ != '\n') ++pos_;
  line = std::string_view(start, static_cast<std::size_t>(pos_ - start));
  if (pos_ < end_ && *pos_ == '\r') ++pos_;
  if (pos_ < end_ && *pos_ == '\n') ++pos_;
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) lines.push_back(line);
  return lines;
}

}  // namespace duomira::platform
