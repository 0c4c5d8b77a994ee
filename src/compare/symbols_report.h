#pragma once

#include "compare/comparison.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The report by symbol: a line per symbol that changed, moved, was added or removed, in
// address order: "改变  main  .text  08000100 (64)  08000100 (68)  12/68 字节不同，大小改变"
// (the state, the name as people read it, its section, its address and size in each build
// or "-", and for a changed symbol how many of its bytes differ); then a line per section
// with differences no symbol covers, "无符号  .rodata  12 字节，3 段"; then the totals. When
// nothing differs, "没有差异!". Then the range lines and what was ignored. Needs a report of
// ranges or lines.
void WriteSymbolsReport(const Comparison& comparison, platform::TextSink& out);

}  // namespace duomira::compare
