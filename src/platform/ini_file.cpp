#include "platform/ini_file.h"

#include <charconv>

#include "platform/ascii_case.h"
#include "platform/file_replace.h"
#include "platform/gbk.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

namespace duomira::platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxValueCharacters = 2047;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The name of a "[section]" line, or false for any other line.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  const std::size_t close = line.find(']');
  name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

// Splits a "key=value" line; false for a line without "=".
bool KeyAndValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trim(line.substr(0, equals));
  value = Trim(line.substr(equals + 1));
  return true;
}

std::string TruncateCharacters(std::string_view utf8, std::size_t characters) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == characters) return std::string(utf8.substr(0, i));
  }
  return std::string(utf8);
}

std::string ReadFileText(const std::string& path) {
  std::string bytes;
  try {
    const ByteBuffer content = ReadWholeFile(path);
    bytes.assign(reinterpret_cast<const char*>(content.data()), content.size());
  } catch (const PlatformError&) {
    return {};  // a file that cannot be read counts as missing
  }
  if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0) return bytes.substr(kUtf8Mark.size());
  return GbkToUtf8(bytes);
}

}  // namespace

bool ParseProfileInteger(std::string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("$")) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with("0x") || text.starts_with("0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = static_cast<std::int32_t>(signedValue);
  return true;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  const std::string text = ReadFileText(path_);
  for (const std::string_view line : SplitLines(text)) lines_.emplace_back(line);
}

IniFile::Location IniFile::Find(std::string_view section, std::string_view key) const {
  Location location{lines_.size(), lines_.size(), lines_.size()};
  std::size_t i = 0;
  std::string_view name;
  while (i < lines_.size() && !(SectionName(lines_[i], name) && EqualIgnoringAsciiCase(name, section))) ++i;
  if (i == lines_.size()) return location;
  location.sectionLine = i;
  location.sectionEnd = i + 1;
  for (++i; i < lines_.size() && !SectionName(lines_[i], name); ++i) {
    if (!Trim(lines_[i]).empty()) location.sectionEnd = i + 1;
    std::string_view lineKey;
    std::string_view value;
    if (location.keyLine == lines_.size() && KeyAndValue(lines_[i], lineKey, value) && EqualIgnoringAsciiCase(lineKey, key)) {
      location.keyLine = i;
    }
  }
  return location;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  const Location location = Find(section, key);
  if (location.keyLine == lines_.size()) return std::string(fallback);
  std::string_view lineKey;
  std::string_view value;
  KeyAndValue(lines_[location.keyLine], lineKey, value);
  return TruncateCharacters(value, kMaxValueCharacters);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
  std::int32_t value = 0;
  return ParseProfileInteger(ReadString(section, key, ""), value) ? value : fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + "=" + std::string(value);
  const Location location = Find(section, key);
  if (location.keyLine != lines_.size()) {
    lines_[location.keyLine] = line;
  } else if (location.sectionLine != lines_.size()) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(location.sectionEnd), line);
  } else {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
  }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::Save() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\r\n";
  std::string bytes = Utf8ToGbk(text);
  // GBK bytes that begin like the mark ("锘" is EF BB) would read back as UTF-8.
  if (GbkToUtf8(bytes) != text || bytes.starts_with(kUtf8Mark)) bytes = std::string(kUtf8Mark) + text;
  try {
    ReplaceFileContents(path_, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  } catch (const PlatformError&) {
    throw PlatformError("Unable to write to " + path_);
  }
}

}  // namespace duomira::platform
