#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace duomira::platform {

// Where a long text goes piece by piece, such as a report of millions of lines: the
// writer asks for room, writes in place and commits what it wrote, so that a line costs
// no copy and the sink hands the text on in large blocks.
class TextSink {
 public:
  // Room for at most maxLength bytes.
  virtual char* Reserve(std::size_t maxLength) = 0;
  // Keeps what was written into the room up to `end`.
  virtual void Commit(char* end) = 0;

  void Write(std::string_view text) {
    char* out = Reserve(text.size());
    std::memcpy(out, text.data(), text.size());
    Commit(out + text.size());
  }
  // A long text whole, such as lines written elsewhere: by default in pieces through
  // Reserve and Commit; a sink that can hands it on without a copy.
  virtual void WriteLong(std::string_view text) {
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    for (std::size_t at = 0; at < text.size(); at += kPiece) Write(text.substr(at, kPiece));
  }
  // The text and a line feed.
  void Line(std::string_view text) {
    char* out = Reserve(text.size() + 1);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\n';
    Commit(out + text.size() + 1);
  }

 protected:
  ~TextSink() = default;
};

}  // namespace duomira::platform
