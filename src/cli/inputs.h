#pragma once

#include <optional>
#include <string>

#include "cli/command.h"
#include "image/firmware_image.h"
#include "image/format_table.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"
#include "symbols/symbol_table.h"

namespace duomira::cli {

// The format of the format table by its name on the command line; nullptr for none.
const image::FormatEntry* FormatNamed(const std::string& name);

// "auto" (none) or a format's name, as the parser hands on a format option's value.
image::FormatChoice FormatChoiceNamed(const std::string& name);

// The file block of a command's input: its label, the file (operand `operand`), the
// options of its format, fill, base and form named with `suffix` ("" for --format, --fill,
// --base, --uf2-family; "1" for --format1, ...), --strict and --lenient.
image::FileBlock InputBlock(const Arguments& arguments, int operand, const std::string& suffix);

// Loads an input as the loader loads a file block. Standard input ("-") and pipes are read
// as streams, and where their name names no format and the block chooses none, their
// content decides (Intel HEX, S-record, ELF, else BIN).
std::optional<image::LoadedImage> LoadInput(const image::FileBlock& block, platform::MessageSink& sink);
// LoadInput for a command that names addresses by symbol: a stream cannot be read again, so
// the symbols of an ELF file read from one go to streamSymbols.
std::optional<image::LoadedImage> LoadInputKeepingSymbols(image::FileBlock block, platform::MessageSink& sink,
                                                          std::optional<symbols::SymbolTable>* streamSymbols);

// The one FILE of info, dump and checksum, loaded: its warnings told, the command's options
// checked against its form, and a hint where its extension probably misled. nullopt, with
// the status to end with in `status`, when the load failed or an option does not apply.
// streamSymbols as for LoadInputKeepingSymbols.
std::optional<image::LoadedImage> LoadSingleInput(const Command& self, const Arguments& arguments, const image::FileBlock& block,
                                                  Outputs& outputs, int& status,
                                                  std::optional<symbols::SymbolTable>* streamSymbols = nullptr);

// Tells the doubts of a load on err, a detail line each, as a failure's detail is told.
void ShowWarnings(const std::vector<image::FileWarning>& warnings, TextOutput& err);

// The hint for an input that its extension (or none) had read as BIN while its content
// looks like another format: "fw.bin: looks like Intel HEX; use --format1 hex". nullopt
// where the user chose the format or the content looks like nothing else.
std::optional<std::string> InputFormatHint(const image::FileBlock& block, const image::FirmwareImage& image,
                                           const std::string& formatOption);

// Writes a hint on stderr ("hint: " and the text) unless the user asked for quiet.
void Hint(Outputs& outputs, const std::string& text);

}  // namespace duomira::cli
