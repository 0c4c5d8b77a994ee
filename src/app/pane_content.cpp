/*
 * Serves the pane's lines by index from two stores: the report's body lines, fetched from the
 * report on each call, then the plain text lines. Each Replace call empties the other store, so
 * AppendLine adds text after whatever replaced the content last.
 */
#include "app/pane_content.h"

namespace duomira::app {

std::string PaneContent::Line(std::size_t index) const {
  const std::size_t reportLines = ReportLineCount();
  return index < reportLines ? report_->BodyLine(index) : lines_[index - reportLines];
}

void PaneContent::ReplaceWithReport(std::shared_ptr<const compare::DifferenceReport> report) {
  report_ = std::move(report);
  lines_.clear();
}

void PaneContent::ReplaceWithText(std::vector<std::string> lines) {
  report_.reset();
  lines_ = std::move(lines);
}

void PaneContent::Clear() { ReplaceWithText({}); }

void PaneContent::AppendLine(std::string line) { lines_.push_back(std::move(line)); }

std::string PaneContent::Text(std::size_t first, std::size_t last, std::string_view separator) const {
  std::string text;
  ForEachLine(first, last, [&text, separator](std::string_view line) {
    text.append(line);
    text.append(separator);
  });
  return text;
}

}  // namespace duomira::app
