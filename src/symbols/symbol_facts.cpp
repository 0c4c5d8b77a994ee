/*
 * Summarises a symbol table for info, either as text lines or as JSON fields. CountsOf tallies
 * functions, objects and the symbols of each section in one pass, and both writers then walk the
 * sections in table order. Each section's last address is computed as first plus size minus one,
 * so that a section ending at 0xFFFFFFFF does not wrap. An empty section has no range.
 */
#include "symbols/symbol_facts.h"

#include <string>
#include <vector>

#include "image/image_text.h"
#include "texts/core_texts.h"

namespace duomira::symbols {
namespace {

struct Counts {
  std::size_t functions = 0;
  std::size_t objects = 0;
  std::vector<std::size_t> bySection;
};

Counts CountsOf(const SymbolTable& table) {
  Counts counts;
  counts.bySection.resize(table.sections().size());
  for (const Symbol& symbol : table.symbols()) {
    // Every symbol that is not a function counts as an object, since the reader keeps only these
    // two types.
    ++(symbol.type == SymbolType::kFunction ? counts.functions : counts.objects);
    // A section index beyond the table is skipped rather than indexed.
    if (symbol.section < counts.bySection.size()) ++counts.bySection[symbol.section];
  }
  return counts;
}

// Where the section runs; nullopt for an empty one.
std::optional<image::AddressRange> RunRange(const Section& section) {
  if (section.size == 0) return std::nullopt;
  // e.g. address 0xFFFFFF00 with size 0x100 gives last 0xFFFFFFFF, where address + size would wrap
  // to 0.
  return image::AddressRange{section.address, static_cast<std::uint32_t>(section.address + (section.size - 1))};
}

}  // namespace

void WriteSymbolFacts(const SymbolTable& table, platform::TextSink& out) {
  const Counts counts = CountsOf(table);
  out.Line(texts::Fill(texts::kSymbolCounts, {std::to_string(counts.functions), std::to_string(counts.objects)}));
  for (std::size_t k = 0; k < table.sections().size(); ++k) {
    const Section& section = table.sections()[k];
    std::string line = texts::Fill(texts::kSectionFacts, {std::string(table.NameOf(section)), image::RangeText(RunRange(section)),
                                                          std::to_string(section.size), std::to_string(counts.bySection[k])});
    // The flash range appears only for sections whose initial values lie elsewhere; dereferencing
    // load relies on HoldsInitialValues being true only for a section that has a load address.
    if (section.HoldsInitialValues()) {
      const image::AddressRange load{*section.load, static_cast<std::uint32_t>(*section.load + (section.size - 1))};
      line += texts::Fill(texts::kInitialValuesAt, {image::RangeText(load)});
    }
    out.Line(line);
  }
}

void WriteSymbolFactsJson(const SymbolTable& table, platform::JsonObject& object, platform::TextSink& out) {
  const Counts counts = CountsOf(table);
  // The counts go in as an unquoted JSON object text.
  object.Field("symbols",
               "{\"functions\": " + std::to_string(counts.functions) + ", \"objects\": " + std::to_string(counts.objects) + "}");
  object.Open("sections");
  // WriteJsonArray calls the lambda with an item writer, and the lambda writes one element per
  // section.
  platform::WriteJsonArray(out, "  ", [&](const auto& item) {
    for (std::size_t k = 0; k < table.sections().size(); ++k) {
      const Section& section = table.sections()[k];
      const std::optional<image::AddressRange> run = RunRange(section);
      // first and last are null for an empty section, and load is null unless the section's
      // initial values lie elsewhere.
      item("{\"name\": " + platform::JsonString(table.NameOf(section)) +
           ", \"first\": " + image::JsonAddressOrNull(run ? std::optional(run->first) : std::nullopt) +
           ", \"last\": " + image::JsonAddressOrNull(run ? std::optional(run->last) : std::nullopt) +
           ", \"size\": " + std::to_string(section.size) +
           ", \"load\": " + image::JsonAddressOrNull(section.HoldsInitialValues() ? section.load : std::nullopt) +
           ", \"symbols\": " + std::to_string(counts.bySection[k]) + "}");
    }
  });
}

}  // namespace duomira::symbols
