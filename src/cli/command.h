#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "cli/text_output.h"
#include "image/image_loader.h"

namespace duomira::cli {

// Where a command writes: stdout and stderr in the chosen encoding.
struct Outputs {
  TextOutput& out;
  TextOutput& err;
};

// One command of duomira-cli: its name, its line of the usage text, the options (with a
// value) it takes besides --encoding, its flags (without), and what it does with them.
struct Command {
  const char* name;
  std::string usage;
  std::set<std::string> options;
  std::set<std::string> flags;
  int (*run)(const Command& self, const Arguments& arguments, Outputs& outputs);
};

// Reports a mistake in the command line with the command's usage; returns kExitFailure.
int UsageError(TextOutput& err, const std::string& problem, const std::string& usage);

// The names of the formats in the format table, "bin|hex|...", of those only that can be
// written when `written`.
std::string FormatNames(bool written);

// A file block's format choice: auto (by extension, an empty choice) or a format's name;
// nullopt (problem set) for any other value.
std::optional<image::FormatChoice> ParseFormat(const Arguments& arguments, const std::string& option, std::string& problem);

// The format to write, by its name after --to; one the format table can write.
std::optional<image::FileFormat> ParseTarget(const Arguments& arguments, std::string& problem);

// The file block of a command's input: its label, the file, the format, fill and base
// options named with `suffix` ("" for --format, --fill, --base; "1" for --format1, ...) and
// the --strict flag. nullopt with problem set when the format is no choice.
std::optional<image::FileBlock> ParseFileBlock(const Arguments& arguments, std::string_view label, const std::string& fileName,
                                               const std::string& suffix, std::string& problem);

// Tells the doubts of a load on err, a detail line each, as a failure's detail is told.
void ShowWarnings(const std::vector<image::FileWarning>& warnings, TextOutput& err);

// A count of lines: decimal digits. nullopt (problem set) otherwise.
std::optional<std::uint64_t> ParseCount(const Arguments& arguments, const std::string& option, std::string& problem);

}  // namespace duomira::cli
