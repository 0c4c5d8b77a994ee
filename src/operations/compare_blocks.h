#pragma once

#include <optional>

#include "compare/compare_mode.h"
#include "compare/comparison.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"

namespace duomira::operations {

// The compare command: loads file block 1 and, only if that worked, file block 2, and
// compares the two images, keeping what `detail` asks for. nullopt when a load failed;
// its message went to sink.
std::optional<compare::Comparison> CompareFileBlocks(const image::FileBlock& block1, const image::FileBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink,
                                                     compare::ReportDetail detail = compare::ReportDetail::kLines);

}  // namespace duomira::operations
