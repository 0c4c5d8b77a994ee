#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duomira::image {

// Where and why a file's content could not be read: the line (from 1) of a text format,
// or none where the reason names its own place (an ELF header, a section).
struct LoadFailure {
  std::optional<std::uint64_t> line;
  std::string reason;

  bool operator==(const LoadFailure&) const = default;
};

// Something a reader decided that its user should know (which UF2 family it took, what it
// passed over), and where, as a failure says it.
struct LoadNote {
  std::optional<std::uint64_t> line;
  std::string text;

  bool operator==(const LoadNote&) const = default;
};

// What reading a file's content came to: true when it was read, else its first failure;
// and the notes of what the reader decided on the way.
class ReadResult {
 public:
  ReadResult() = default;
  // A reader returns its failure as it stands.
  ReadResult(LoadFailure failure) : failure_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  explicit operator bool() const { return !failure_; }
  const std::optional<LoadFailure>& failure() const { return failure_; }

  void AddNote(LoadNote note) { notes_.push_back(std::move(note)); }
  const std::vector<LoadNote>& notes() const { return notes_; }

 private:
  std::optional<LoadFailure> failure_;
  std::vector<LoadNote> notes_;
};

// The line that tells a user where and why a file failed to load: "NAME:LINE: REASON", or
// "NAME: REASON" without a line, the file named as the user gave it.
std::string FailureDetail(std::string_view fileName, const LoadFailure& failure);
// A note told the same way: "NAME:LINE: TEXT" or "NAME: TEXT".
std::string NoteDetail(std::string_view fileName, const LoadNote& note);

// A number and its noun: "1 byte", "2 bytes".
std::string CountOf(std::uint64_t count, std::string_view noun);

// A text as a reason quotes it: in double quotes, as it stands.
std::string QuotedText(std::string_view text);

// A byte of a text as a reason quotes it: 'G' when it is printable ASCII, else byte 0xB0.
std::string QuotedCharacter(char c);

}  // namespace duomira::image
