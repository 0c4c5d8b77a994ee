#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/text_sink.h"

namespace duomira::platform {

// The text as a JSON string, quotes included: '"', '\' and control characters escaped,
// every other character beyond ASCII written as \u escapes (so that the document reads the
// same in any output encoding), and each byte that is not part of valid UTF-8 (a file name
// may hold any bytes) replaced by U+FFFD.
std::string JsonString(std::string_view text);

// Writes "name": value pairs, one a line, with the commas between them.
class JsonObject {
 public:
  JsonObject(TextSink& out, std::string indent) : out_(out), indent_(std::move(indent)) { out_.Write("{"); }

  JsonObject& Field(std::string_view name, std::string_view json) {
    out_.Write(std::string(first_ ? "\n" : ",\n") + indent_ + "  " + JsonString(name) + ": ");
    out_.Write(json);
    first_ = false;
    return *this;
  }
  // A field whose value the caller writes next.
  void Open(std::string_view name) { Field(name, ""); }
  void Close() { out_.Write("\n" + indent_ + "}"); }

 private:
  TextSink& out_;
  std::string indent_;
  bool first_ = true;
};

// Writes `[` items `]`, an item a line: each(item) calls item(json) for each in order.
template <class Each>
void WriteJsonArray(TextSink& out, const std::string& indent, Each&& each) {
  out.Write("[");
  bool first = true;
  each([&](std::string_view json) {
    out.Write(std::string(first ? "\n" : ",\n") + indent + "  ");
    out.Write(json);
    first = false;
  });
  out.Write(first ? "]" : "\n" + indent + "]");
}

}  // namespace duomira::platform
