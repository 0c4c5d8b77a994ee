#pragma once

#include "platform/json_text.h"
#include "platform/text_sink.h"
#include "symbols/symbol_table.h"

namespace duomira::symbols {

// What a build's symbols cover, as info tells it: a line with how many functions and
// variables there are, then a line per allocated section with its name, where it runs
// ("FIRST---LAST"), its size and how many symbols lie in it, and for initialised data where
// its initial values lie in flash.
void WriteSymbolFacts(const SymbolTable& table, platform::TextSink& out);

// The same as two fields of a JSON object: "symbols" {"functions", "objects"} and "sections",
// a list of {"name", "first", "last", "size", "load" (null where it is where the section runs
// or it has no bytes), "symbols"}.
void WriteSymbolFactsJson(const SymbolTable& table, platform::JsonObject& object, platform::TextSink& out);

}  // namespace duomira::symbols
