#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace duomira::platform {

// An INI file in the manner of the private-profile functions: section and key names match
// without regard to ASCII letter case and blanks around names and values don't count.
// The file is read once when the object is made (a missing or unreadable file reads as
// empty) and written whole by Save, keeping every line it does not change.
//
// The file is GBK text. A file that starts with a UTF-8 byte-order mark is read as UTF-8,
// and Save writes UTF-8 with that mark when some text has no GBK form, or when its GBK
// form would begin like the mark, so that no character is ever lost.
class IniFile {
 public:
  explicit IniFile(std::string path);

  // The value, at most 2047 characters of it, or fallback when section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The value as a 32-bit integer: decimal with an optional sign, or hexadecimal after
  // "$", "0x" or "0X"; fallback when missing, not a number or out of range.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;

  // Replaces the key's value in place, or adds the key at the end of its section, or the
  // section at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Writes the file through a temporary file; PlatformError "Unable to write to PATH"
  // when that fails, leaving the file on disk as it was.
  void Save() const;

  const std::string& path() const { return path_; }

 private:
  struct Location {
    std::size_t sectionLine;  // lines_.size() when the section is missing
    std::size_t keyLine;      // lines_.size() when the key is missing
    std::size_t sectionEnd;   // the line after the section's last non-blank line
  };
  Location Find(std::string_view section, std::string_view key) const;

  std::string path_;
  std::vector<std::string> lines_;  // UTF-8
};

// The integer rules of ReadInteger applied to a text.
bool ParseProfileInteger(std::string_view text, std::int32_t& value);

}  // namespace duomira::platform
