#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/address_set.h"
#include "image/image_loader.h"
#include "platform/message_sink.h"
#include "symbols/symbol_table.h"

namespace duomira::operations {

// The symbols of a file block's build, or whether finding them failed.
struct BuildSymbolsLoad {
  std::optional<symbols::SymbolTable> table;
  bool failed = false;
};

// The symbols that name a file block's addresses: those of the ELF file `symbolFile` when
// one is given, else those of the block's own file when it was read as ELF, else none. A
// block read from a stream cannot be read again: its own symbols are those its loader took
// from the content, streamSymbols. A symbol file that is missing or whose symbols cannot be
// read is a failure: its message, with the block's label and a detail line saying why, goes
// to sink.
BuildSymbolsLoad LoadBuildSymbols(const image::FileBlock& block, const image::FirmwareImage& image, const std::string& symbolFile,
                                  platform::MessageSink& sink, std::optional<symbols::SymbolTable> streamSymbols = std::nullopt);

// The addresses the range texts name (A..B, A+LENGTH, sym:NAME, sec:NAME), a name looked up
// in the symbols of both builds; nullopt when a text names none, whose reason (the text
// quoted) went to sink.
std::optional<image::AddressSet> IgnoredAddresses(const std::vector<std::string>& texts, const symbols::SymbolTable* symbols1,
                                                  const symbols::SymbolTable* symbols2, platform::MessageSink& sink);

// The range texts of a file, one a line: blanks around a text and empty lines are nothing,
// "#" starts a comment that runs to the end of the line.
std::vector<std::string> RangeTextsOfFile(std::string_view content);

// The range texts of one line, as a text box holds them: separated by commas, blanks around
// a text and empty texts are nothing.
std::vector<std::string> RangeTextsOfList(std::string_view list);

}  // namespace duomira::operations
