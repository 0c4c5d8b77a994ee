#pragma once

#include <string>
#include <string_view>

namespace duomira::symbols {

// A symbol's name as people read it: a C++ name demangled by the C++ runtime's demangler,
// any other name (C, assembler, a name the demangler does not take) as it stands.
std::string DemangledName(std::string_view name);

// True when the name is a mangled C++ name, one DemangledName may change.
inline bool IsMangled(std::string_view name) { return name.starts_with("_Z"); }

}  // namespace duomira::symbols
