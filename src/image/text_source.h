#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/byte_buffer.h"

namespace duomira::platform {
class RegularFile;
}

namespace duomira::image {

// A record text that its readers take a block at a time: a text held in memory, or a file
// read where they ask. A text of tens of MiB read whole first cost more in fresh pages than
// decoding it did; blocks read into one buffer stay in the cache, as `cat` reads.
class TextSource {
 public:
  explicit TextSource(std::string_view text) : text_(text), size_(text.size()) {}
  // The first `size` bytes of the file, which must outlive the source.
  TextSource(const platform::RegularFile& file, std::size_t size) : file_(&file), size_(size) {}

  std::size_t size() const { return size_; }

  // The text from `offset` on, `length` characters or up to its end: a view into a text
  // held in memory, else read into `block`, which the view lives in. A block's pages are
  // touched only as far as it is read into (a walk over a few lines costs a page or two,
  // not the faults of a whole block). Several threads may read at once, each into its own
  // block. Throws PlatformError "Stream read error" when the file ends before `size`: it
  // was cut short while it was read.
  std::string_view Read(std::size_t offset, std::size_t length, platform::ByteBuffer& block) const;

 private:
  std::string_view text_;
  const platform::RegularFile* file_ = nullptr;
  std::size_t size_;
};

// Where the first of `characters` at `from` or after lies, if there is one.
std::optional<std::size_t> FindFrom(const TextSource& text, std::size_t from, std::string_view characters);

}  // namespace duomira::image
