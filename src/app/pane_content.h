#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "compare/difference_report.h"

namespace duomira::app {

// The lines of the report pane: the body lines of a difference report, produced on demand
// from its compact form, followed by plain text lines. A report of tens of millions of
// lines costs no more than the report itself.
class PaneContent {
 public:
  std::size_t LineCount() const { return ReportLineCount() + lines_.size(); }
  // The lines from the report come first, the text lines after them.
  std::size_t ReportLineCount() const { return report_ ? report_->BodyLineCount() : 0; }
  const std::vector<std::string>& TextLines() const { return lines_; }
  // The report whose lines come first, if any.
  const compare::DifferenceReport* Report() const { return report_.get(); }
  std::string Line(std::size_t index) const;

  // The whole content becomes the report's body lines.
  void ReplaceWithReport(std::shared_ptr<const compare::DifferenceReport> report);
  // The whole content becomes these lines.
  void ReplaceWithText(std::vector<std::string> lines);
  void Clear();
  // Adds a line after the last one, with no empty line between.
  void AppendLine(std::string line);

  // Calls visit(std::string_view) for lines first to last - 1, in order.
  template <class Visit>
  void ForEachLine(std::size_t first, std::size_t last, Visit&& visit) const;

  // The lines from first to last - 1, each followed by `separator`.
  std::string Text(std::size_t first, std::size_t last, std::string_view separator) const;

 private:
  std::shared_ptr<const compare::DifferenceReport> report_;
  std::vector<std::string> lines_;
};

template <class Visit>
void PaneContent::ForEachLine(std::size_t first, std::size_t last, Visit&& visit) const {
  const std::size_t reportLines = ReportLineCount();
  if (first < reportLines) {
    if (first == 0 && last >= reportLines) {
      report_->ForEachBodyLine(visit);  // the fast sequential walk
    } else {
      for (std::size_t i = first; i < std::min(last, reportLines); ++i) visit(std::string_view(report_->BodyLine(i)));
    }
  }
  for (std::size_t i = std::max(first, reportLines); i < last; ++i) visit(std::string_view(lines_[i - reportLines]));
}

}  // namespace duomira::app
