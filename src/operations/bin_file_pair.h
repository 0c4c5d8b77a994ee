#pragma once

#include <memory>
#include <optional>

#include "compare/image_comparison.h"
#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "operations/input_block.h"
#include "platform/message_sink.h"
#include "platform/regular_file.h"

namespace duomira::operations {

// Two large BIN inputs that load alike (the same format, base, fill and strictness, no range
// operations, each a regular file), compared straight from their files: their images map
// the files and stay untouched, while the comparison reads both files side by side into
// small blocks. A copy out of the system's cache into the cache of a core is the least any
// comparison of files costs; holding them costs fresh memory (or, mapped, a fault for every
// few pages the system's cache holds them in), which costs as much again or more.
class BinFilePair {
 public:
  // nullopt for any other pair, or where a file cannot be opened (the load tells why).
  static std::optional<BinFilePair> Open(const InputBlock& input1, const InputBlock& input2);

  // The loader of input 1 (or else 2): its image maps the very file the pair reads, where
  // the system maps files; elsewhere the file is loaded as usual.
  FileLoader Loader(bool first) const;

  // The CompareSpan::readBoth for the images the loaders made; none where they do not map
  // the files or do not start at the same address.
  compare::ReadBothImages Reader(const image::FirmwareImage& image1, const image::FirmwareImage& image2) const;

 private:
  BinFilePair(std::unique_ptr<platform::RegularFile> file1, std::unique_ptr<platform::RegularFile> file2)
      : file1_(std::move(file1)), file2_(std::move(file2)) {}

  std::unique_ptr<platform::RegularFile> file1_;
  std::unique_ptr<platform::RegularFile> file2_;
};

}  // namespace duomira::operations
