#pragma once

#include <optional>
#include <set>
#include <string>

#include "cli/arguments.h"
#include "image/firmware_image.h"
#include "image/form_options.h"

namespace duomira::cli {

// The options of the forms that need more than the image: each parse takes its option
// (named with a suffix, "1" or "2", where a command reads two files) into options, and
// returns false with problem set for a value it cannot use. An option not given leaves
// options as they are.

// --uf2-family ID|NAME: the family read and written, a common name or a hexadecimal ID.
bool ParseUf2FamilyOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                          std::string& problem);
// --dfuse-target ALT: the alternate setting (0 to 255) whose targets are read.
bool ParseDfuseTargetOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                            std::string& problem);
// --dfuse-device VID:PID: the vendor and product written, hexadecimal.
bool ParseDfuseDeviceOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                            std::string& problem);
// --vmem-word 8|16|32|64: the bits of a Verilog memory file's words.
bool ParseVmemWordOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                         std::string& problem);
// --vmem-order big|little: the byte order of its words.
bool ParseVmemOrderOption(const Arguments& arguments, const std::string& option, image::FormOptions& options,
                          std::string& problem);
// --c-array runs|filled: an array per run, or one with the fill in the gaps.
bool ParseCArrayOption(const Arguments& arguments, const std::string& option, image::FormOptions& options, std::string& problem);

// The options a file's reading takes, each name followed by `suffix`, and their usage.
std::set<std::string> ReadOptionNames(const std::string& suffix);
std::string ReadOptionsUsage(const std::string& suffix);
bool ParseReadOptions(const Arguments& arguments, const std::string& suffix, image::FormOptions& options, std::string& problem);

// The options only writing takes, and their usage.
std::set<std::string> WriteOptionNames();
std::string WriteOptionsUsage();
bool ParseWriteOptions(const Arguments& arguments, image::FormOptions& options, std::string& problem);

// --range A..B (both included) or A+LENGTH, hexadecimal with or without 0x, as the core's
// range parser reads it.
std::optional<image::AddressRange> ParseRangeOption(const Arguments& arguments, const std::string& option, std::string& problem);

}  // namespace duomira::cli
