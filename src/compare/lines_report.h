#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compare/difference_report.h"
#include "platform/text_sink.h"
#include "texts/language.h"

namespace duomira::compare {

// The report as the pane shows it: when the images share an address, the header and a
// line per differing address, or "没有差异!"; then the range lines. With maxLines, at most
// that many difference lines, then one that tells how many more there were.
void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out,
                      std::optional<std::uint64_t> maxLines = std::nullopt);

// "（另有 N 行差异未列出）": the line that ends a report cut short by maxLines.
std::string MoreLinesNote(std::uint64_t more, texts::Language language = texts::CurrentLanguage());

}  // namespace duomira::compare
