#pragma once

#include <initializer_list>
#include <vector>

#include "image/address_range_parser.h"
#include "symbols/symbol_table.h"

namespace duomira::symbols {

// The names of range texts (sym:NAME, sec:NAME) looked up in the symbols of one or more
// builds, the two of a comparison: a name takes its ranges in every build that has it.
class SymbolRangeNames : public image::RangeNames {
 public:
  // The tables must outlive it; null ones are left out.
  explicit SymbolRangeNames(std::initializer_list<const SymbolTable*> tables);

  // Every range the symbols of that name take: where they run, and for initialised data
  // also where their initial values lie in flash. A C++ name as stored or demangled.
  image::NamedRange Symbol(std::string_view name) const override;
  // The section's bytes where an image holds them (initialised data: its initial values in
  // flash); a section without bytes (.bss) where it runs.
  image::NamedRange Section(std::string_view name) const override;

 private:
  std::vector<const SymbolTable*> tables_;
};

}  // namespace duomira::symbols
