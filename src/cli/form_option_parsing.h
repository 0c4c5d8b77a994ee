#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/option.h"
#include "image/form_options.h"

namespace duomira::cli {

// The values of the options of the forms that need more than the image: the tests the
// command table's entries check them with, and how a command takes them, once checked,
// into the options of its reading and writing.

// --uf2-family: a family ID in hexadecimal, or one of these common names.
std::vector<Choice> Uf2FamilyChoices();
bool IsUf2Family(std::string_view value);
// --dfuse-target: an alternate setting, decimal 0 to 255.
bool IsAlternateSetting(std::string_view value);
// --dfuse-device: VID:PID, each hexadecimal 0 to FFFF ("0483:DF11").
bool IsUsbIds(std::string_view value);

// The options of an input's reading, each named with `suffix` ("" for --uf2-family, "1"
// for --uf2-family1, ...), and --lenient: of the command line, or of the options that
// follow one input (merge).
image::FormOptions ReadFormOptions(const GivenOptions& given, const std::string& suffix);
// Adds the options that only writing takes (--dfuse-device, --c-array).
void AddWriteFormOptions(const Arguments& arguments, image::FormOptions& options);

}  // namespace duomira::cli
