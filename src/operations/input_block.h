#pragma once

#include <optional>

#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"
#include "transform/range_texts.h"

namespace duomira::operations {

// One input of a command: its file block and what is done to its addresses.
struct InputBlock {
  image::FileBlock file;
  transform::RangeTexts ranges;
};

// Loads the block's file and does its range operations; the load's warnings stay with it. nullopt when a range text is
// none, the load failed or an operation cannot be done, with the block's message to sink
// (for a range operation with a detail line that names the text or the file, and why).
std::optional<image::LoadedImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink);

}  // namespace duomira::operations
