#pragma once

#include <optional>

#include "compare/compare_mode.h"
#include "compare/comparison.h"
#include "operations/input_block.h"
#include "platform/message_sink.h"

namespace duomira::operations {

// The compare command: loads input block 1 and, only if that worked, input block 2, each
// with its range operations, and compares the two images, keeping what `detail` asks for.
// nullopt when a load or an operation failed; its message went to sink.
std::optional<compare::Comparison> CompareFileBlocks(const InputBlock& block1, const InputBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink,
                                                     compare::ReportDetail detail = compare::ReportDetail::kLines);

}  // namespace duomira::operations
