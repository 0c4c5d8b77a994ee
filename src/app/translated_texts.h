#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace duomira::app {

// Puts widgets' texts in the chosen language: each setter is run when it is added and
// again for every change of the language, so a text set once follows the language.
class TranslatedTexts {
 public:
  void Add(std::function<void()> apply) {
    apply();
    applies_.push_back(std::move(apply));
  }
  void Apply() const {
    for (const auto& apply : applies_) apply();
  }

 private:
  std::vector<std::function<void()>> applies_;
};

}  // namespace duomira::app
