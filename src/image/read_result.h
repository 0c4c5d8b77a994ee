#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duomira::image {

// A place in a file's content and what was found there: the line (from 1) of a text
// format, or none where the reason names its own place (an ELF header, a section, an
// offset) or concerns the whole file.
struct ContentNote {
  std::optional<std::uint64_t> line;
  std::string reason;

  bool operator==(const ContentNote&) const = default;
};

// Why a file's content could not be read.
using LoadFailure = ContentNote;

// Why content that was read all the same may not be what its maker meant: a file cut
// short, records that were passed over or that contradict each other.
using LoadWarning = ContentNote;

// What reading a file's content came to: true when it was read, else its first failure;
// either way the warnings met before the end or the failure, in the order of the content.
class ReadResult {
 public:
  ReadResult() = default;
  // A reader returns its failure as it stands.
  ReadResult(LoadFailure failure) : failure_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const { return !failure_; }
  const std::optional<LoadFailure>& failure() const { return failure_; }
  const std::vector<LoadWarning>& warnings() const { return warnings_; }

  // Ends the read with a failure; the warnings met before it stay.
  void Fail(LoadFailure failure) { failure_ = std::move(failure); }
  void Warn(LoadWarning warning) { warnings_.push_back(std::move(warning)); }

 private:
  std::optional<LoadFailure> failure_;
  std::vector<LoadWarning> warnings_;
};

// The line that tells a user where and why a file failed to load or is in doubt:
// "NAME:LINE: REASON", or "NAME: REASON" without a line, the file named as the user gave it.
std::string DetailLine(std::string_view fileName, const ContentNote& note);

// A number and its noun: "1 byte", "2 bytes".
std::string CountOf(std::uint64_t count, std::string_view noun);

// A text as a reason quotes it: in double quotes, as it stands.
std::string QuotedText(std::string_view text);

// A byte of a text as a reason quotes it: 'G' when it is printable ASCII, else byte 0xB0.
std::string QuotedCharacter(char c);

}  // namespace duomira::image
