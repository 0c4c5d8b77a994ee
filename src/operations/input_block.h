#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"
#include "transform/range_texts.h"

namespace duomira::operations {

// One input of a command: its file block, what is done to its addresses, and the ELF file
// whose symbols the sym: and sec: ranges of its operations look up ("": its own file where
// it is an ELF file).
struct InputBlock {
  image::FileBlock file;
  transform::RangeTexts ranges;
  std::string symbolFile = {};
};

// Whether the block names a BIN file: by the format given, else by its name.
bool ReadsBin(const image::FileBlock& block);

// How a front end loads a file block: the loader's LoadImageFile, or one that also reads
// standard input.
using FileLoader = std::function<std::optional<image::LoadedImage>(const image::FileBlock&, platform::MessageSink&)>;

// Loads the block's file and does its range operations; the load's warnings stay with it.
// nullopt when a range text is none (checked before the file is read, but for the names of
// symbols and sections, which its build's symbols tell), the load failed or
// an operation cannot be done, with the block's message to sink (for a range operation
// with a detail line that names the text or the file, and why).
std::optional<image::LoadedImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink,
                                                 const FileLoader& load = image::LoadImageFile);

// For each address of the image LoadInputBlock made of the block, the line of the record
// of its file that put the byte there: read again in the format the image was read in.
// nullopt where the format has no lines, the file is a stream that cannot be read again,
// or a range operation (a fill) put it there.
std::vector<std::optional<std::uint64_t>> RecordLines(const InputBlock& block, image::FileFormat format,
                                                      std::span<const std::uint32_t> addresses);

}  // namespace duomira::operations
