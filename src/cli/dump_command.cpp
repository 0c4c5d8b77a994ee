/*
 * Runs dump. It checks --range before loading anything, then loads the one input through
 * LoadSingleInput, which sets the exit status on failure. Unless quiet, it writes the hex dump
 * limited to that range.
 */
#include "cli/dump_command.h"

#include "cli/cli.h"
#include "cli/inputs.h"
#include "image/address_range_parser.h"
#include "image/hex_dump_writer.h"

namespace duomira::cli {

int RunDump(const Command& self, const Arguments& arguments, Outputs& outputs) {
  // The range parser's reason is more precise than any rule of the command table.
  std::optional<image::AddressRange> range;
  if (arguments.Has("range")) {
    const image::ParsedRange parsed = image::ParseAddressRange(arguments.Value("range"));
    if (!parsed.range) return UsageError(outputs.err, {"invalid value for --range: " + parsed.error}, self);
    range = parsed.range;
  }
  const image::FileBlock block = InputBlock(arguments, 0, "");
  // Failure is the default; LoadSingleInput may replace it with a more specific status.
  int status = kExitFailure;
  const std::optional<image::LoadedImage> image = LoadSingleInput(self, arguments, block, outputs, status);
  if (!image) return status;
  // In quiet mode the input is still loaded, so load errors still show and still set the exit
  // code.
  if (outputs.quiet) return kExitSuccess;
  image::WriteHexDump(*image, outputs.out, range);
  outputs.out.Flush();
  return kExitSuccess;
}

}  // namespace duomira::cli
