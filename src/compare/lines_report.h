#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compare/difference_names.h"
#include "compare/difference_report.h"
#include "platform/text_sink.h"
#include "texts/language.h"

namespace duomira::compare {

// The report as the pane shows it: when the images share an address, the header and a
// line per differing address, or "没有差异!"; then the range lines. With maxLines, at most
// that many difference lines, then one that tells how many more there were. Then the line
// telling what was ignored, if anything was. With `names`, each difference line ends with
// the place of its address in the builds ("  main+0x1C").
void WriteLinesReport(const DifferenceReport& report, platform::TextSink& out,
                      std::optional<std::uint64_t> maxLines = std::nullopt, const BuildSymbols* names = nullptr);

// What follows the difference lines: "没有差异!" where the images share an address and
// none differs, the range lines and the line telling what was ignored. For a report whose
// difference lines were written as they were found (CompareImages with linesOut).
void WriteLinesReportEnd(const DifferenceReport& report, platform::TextSink& out);

// "（另有 N 行差异未列出）": the line that ends a report cut short by maxLines.
std::string MoreLinesNote(std::uint64_t more, texts::Language language = texts::CurrentLanguage());

}  // namespace duomira::compare
