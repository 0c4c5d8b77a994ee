/*
 * Turns a stored symbol name into its readable form with the C++ runtime's demangler, and falls
 * back to the name as given.
 */
#include "symbols/demangled_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace duomira::symbols {

std::string DemangledName(std::string_view name) {
  if (!IsMangled(name)) return std::string(name);
  const std::string stored(name);  // the demangler wants the name ended by a NUL
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(stored.c_str(), nullptr, nullptr, &status),
                                                              &std::free);
  // A nonzero status or a null buffer returns the name unchanged; the unique_ptr frees the
  // demangler's malloc'd buffer on every path.
  if (status != 0 || demangled == nullptr) return stored;
  return demangled.get();
}

}  // namespace duomira::symbols
