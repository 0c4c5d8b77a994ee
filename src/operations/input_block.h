#pragma once

#include <optional>

#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"
#include "transform/range_operations.h"

namespace duomira::operations {

// One input of a command: its file block and what is done to its addresses.
struct InputBlock {
  image::FileBlock file;
  transform::RangeOperations ranges;
};

// Loads the block's file and does its range operations. nullopt when the load or an
// operation failed; its message (an operation's naming the file) went to sink.
std::optional<image::FirmwareImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink);

}  // namespace duomira::operations
