#pragma once

#include <string>

#include "compare/difference_report.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The report by difference ranges: a line per range, also outside the common range,
// "FIRST---LAST  LENGTH  KINDS" (kinds "不同", "仅文件1", "仅文件2", joined by ","), then the
// totals line; "没有差异!" when nothing differs where the images share an address; then the
// range lines.
void WriteRangesReport(const DifferenceReport& report, platform::TextSink& out);

// "差异 N 字节，R 段：不同 A，仅文件1 B，仅文件2 C".
std::string TotalsLine(const DifferenceTotals& totals);

}  // namespace duomira::compare
