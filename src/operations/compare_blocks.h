#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compare/compare_mode.h"
#include "compare/comparison.h"
#include "operations/input_block.h"
#include "platform/message_sink.h"

namespace duomira::operations {

// What a comparison is asked beyond the two file blocks and the mode.
struct CompareRequest {
  compare::ReportDetail detail = compare::ReportDetail::kLines;  // what the report keeps
  // The ELF files whose symbols name each block's addresses; "": a block's own file where it
  // is an ELF file.
  std::string symbolFile1 = {};
  std::string symbolFile2 = {};
  std::vector<std::string> ignore = {};  // range texts of the addresses to ignore
};

// The compare command: loads input block 1 and, only if that worked, input block 2 (read
// meanwhile on a second thread, see BackgroundLoad), each with its range operations, then the symbols of each build and the
// addresses to ignore, and compares the two images. nullopt when a load, an operation or a range text failed; its message went to
// sink.
std::optional<compare::Comparison> CompareFileBlocks(const InputBlock& block1, const InputBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink,
                                                     const CompareRequest& request = {});

}  // namespace duomira::operations
