/*
 * Builds a SymbolTable from an ELF file's bytes: ElfStructure parses the headers, then
 * SymbolReader gathers the allocated sections and the function and object symbols of the first
 * symbol-table section. ReadSections must run before ReadSymbols, because the symbol loop drops
 * any symbol whose section index maps to no entry in indexes_. All names go into the one string
 * names_, and sections and symbols keep only an offset and a length into it, so the three vectors
 * move into the table together. A malformed symbol table gives a failure text and no table; a file
 * without one still gives a table of sections.
 */
#include "symbols/elf_symbols.h"

#include <vector>

#include "image/elf_layout.h"
#include "image/elf_structure.h"

namespace duomira::symbols {
namespace {

using image::ElfSection;
using image::ElfStructure;

// Sections and symbols must end at or below 2^32, since the table stores addresses as 32-bit
// values.
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
constexpr image::elf::Field kMachine{18, 2};  // e_machine, at the same place in either class
// The e_machine value of ARM, whose function symbols carry the Thumb bit in bit 0.
constexpr std::uint64_t kArmMachine = 40;

// The upper four bits of st_info hold the binding; any binding not listed returns nullopt, and
// ReadSymbols then skips the symbol.
std::optional<Binding> BindingOf(std::uint64_t info) {
  switch (info >> 4) {
    case image::elf::kGlobalBinding: return Binding::kGlobal;
    case image::elf::kWeakBinding: return Binding::kWeak;
    case image::elf::kLocalBinding: return Binding::kLocal;
    case 10: return Binding::kGlobal;  // STB_GNU_UNIQUE: one definition in the program, as a global
    default: return std::nullopt;
  }
}

// The lower four bits of st_info hold the type; only functions and objects are kept, and every
// other type returns nullopt, so ReadSymbols skips that symbol.
std::optional<SymbolType> TypeOf(std::uint64_t info) {
  switch (info & 0xF) {
    case image::elf::kFunctionSymbol: return SymbolType::kFunction;
    case image::elf::kObjectSymbol: return SymbolType::kObject;
    default: return std::nullopt;
  }
}

class SymbolReader {
 public:
  explicit SymbolReader(const ElfStructure& file) : file_(file) {}

  // Only the first symbol-table section is read. Without one, hasSymbolTable stays false and the
  // table still carries the sections.
  SymbolsRead Read() {
    ReadSections();
    SymbolsRead read;
    const ElfSection* table = nullptr;
    for (const ElfSection& section : file_.sections()) {
      if (section.type == image::elf::kSymbolTableSection) {
        table = &section;
        break;
      }
    }
    if (table != nullptr) {
      // A failure discards everything gathered so far: read.table stays empty.
      if (auto bad = ReadSymbols(*table)) {
        read.failure = std::move(*bad);
        return read;
      }
      read.hasSymbolTable = true;
    }
    read.table.emplace(std::move(names_), std::move(sections_), std::move(symbols_));
    return read;
  }

 private:
  // The allocated sections within the address space; the index of each in the file's order
  // (an absent one kNone).
  void ReadSections() {
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    std::vector<ElfSection> loaded;
    for (const ElfSection& section : file_.sections()) {
      // Only sections whose bytes lie within the file are handed to Places; places[i] then belongs
      // to loaded[i].
      if (section.Loaded() && file_.Holds(section.offset, section.size)) loaded.push_back(section);
    }
    const std::vector<image::ElfPlace> places = file_.Places(loaded);
    std::size_t nextLoaded = 0;
    indexes_.assign(file_.sections().size(), kNone);
    for (const ElfSection& section : file_.sections()) {
      std::optional<std::uint32_t> load;
      // loaded keeps the file's order, so this second walk meets those sections in the same order,
      // and nextLoaded pairs each with its place.
      if (nextLoaded < loaded.size() && loaded[nextLoaded].index == section.index) {
        const image::ElfPlace place = places[nextLoaded++];
        // The load address is kept only when the whole section fits below 2^32 there; e.g. base
        // 0x08000000, delta 0x100 and size 0x40 give load 0x08000100.
        if (place.base < kAddressSpace && place.base + place.delta + section.size <= kAddressSpace) {
          load = static_cast<std::uint32_t>(place.base + place.delta);
        }
      }
      // The pairing above runs before this check, so nextLoaded stays in step even for a section
      // dropped here. A dropped section keeps kNone in indexes_, and that later drops its symbols.
      if (!section.Allocated() || section.size == 0 || section.address + section.size > kAddressSpace) continue;
      const std::string_view name = file_.SectionName(section).value_or("");
      indexes_[static_cast<std::size_t>(section.index)] = static_cast<std::uint32_t>(sections_.size());
      sections_.push_back({AddName(name), static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(section.address),
                           static_cast<std::uint32_t>(section.size), load});
    }
  }

  // Appends the name to the shared pool and returns its offset; the names have no separator, so
  // callers store the length beside the offset.
  std::uint32_t AddName(std::string_view name) {
    const auto at = static_cast<std::uint32_t>(names_.size());
    names_.append(name);
    return at;
  }

  std::optional<std::string> ReadSymbols(const ElfSection& table) {
    const image::elf::Layout& layout = file_.layout();
    const std::string what = file_.Describe(table);
    // An entry size of 0 is taken as the class's own symbol size; a larger one is allowed, and
    // entries are then read at that stride.
    const std::uint64_t entrySize = table.entrySize == 0 ? layout.symbolBytes : table.entrySize;
    if (entrySize < layout.symbolBytes) {
      return "the symbols of " + what + " take " + std::to_string(entrySize) + " bytes each, less than " +
             std::to_string(layout.symbolBytes);
    }
    if (!file_.Holds(table.offset, table.size)) return what + " runs past the end of the file";
    if (table.link >= file_.sections().size()) return what + " links to no string table";
    const ElfSection& strings = file_.sections()[static_cast<std::size_t>(table.link)];
    if (!file_.Holds(strings.offset, strings.size)) return file_.Describe(strings) + " runs past the end of the file";
    const std::span<const std::uint8_t> stringBytes = file_.Bytes(strings.offset, strings.size);
    // e_machine is read once from the ELF header and decides whether function addresses lose bit
    // 0.
    const bool arm = file_.Field(0, kMachine) == kArmMachine;
    // A partial entry at the end of the table is dropped by the integer division.
    const std::uint64_t count = table.size / entrySize;
    for (std::uint64_t k = 1; k < count; ++k) {  // symbol 0 is none
      const std::uint64_t at = table.offset + k * entrySize;
      const std::uint64_t info = file_.Field(at, layout.symbolInfo);
      const std::optional<SymbolType> type = TypeOf(info);
      const std::optional<Binding> binding = BindingOf(info);
      const std::uint64_t sectionIndex = file_.Field(at, layout.symbolSection);
      std::uint64_t value = file_.Field(at, layout.symbolValue);
      const std::uint64_t size = file_.Field(at, layout.symbolSize);
      // These cases are skipped without failing: other types or bindings, size 0, reserved section
      // indexes, and sections that ReadSections left out.
      if (!type || !binding || size == 0 || sectionIndex >= image::elf::kReservedSectionIndexes ||
          sectionIndex >= indexes_.size() || indexes_[static_cast<std::size_t>(sectionIndex)] == ~std::uint32_t{0}) {
        continue;
      }
      // Clears the Thumb bit before the range check, so a function at 0x08000101 is stored at
      // 0x08000100.
      if (arm && *type == SymbolType::kFunction) value &= ~std::uint64_t{1};
      // Written as size > space - value so that value + size cannot overflow.
      if (value >= kAddressSpace || size > kAddressSpace - value) continue;
      const std::uint64_t nameAt = file_.Field(at, layout.symbolName);
      std::optional<std::string_view> name = NameAt(stringBytes, nameAt);
      // A name offset past the table, or a name without a closing NUL, fails the whole read,
      // unlike the skipped cases above.
      if (!name) return "symbol " + std::to_string(k) + " of " + what + " has no name ending within its string table";
      // Nameless symbols are dropped without failing.
      if (name->empty()) continue;
      symbols_.push_back({AddName(*name), static_cast<std::uint32_t>(name->size()), static_cast<std::uint32_t>(value),
                          static_cast<std::uint32_t>(size), *type, *binding, indexes_[static_cast<std::size_t>(sectionIndex)]});
    }
    return std::nullopt;
  }

  // The name at an offset of a string table: its bytes up to the NUL that ends it.
  static std::optional<std::string_view> NameAt(std::span<const std::uint8_t> strings, std::uint64_t at) {
    if (at >= strings.size()) return std::nullopt;
    const auto* first = reinterpret_cast<const char*>(strings.data()) + at;
    // rest runs to the table's end, so the search for the NUL cannot leave the table.
    const std::string_view rest(first, strings.size() - static_cast<std::size_t>(at));
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    return rest.substr(0, end);
  }

  const ElfStructure& file_;
  std::string names_;
  std::vector<Section> sections_;
  std::vector<Symbol> symbols_;
  std::vector<std::uint32_t> indexes_;  // of each section of the file in sections_
};

}  // namespace

SymbolsRead ReadElfSymbols(std::span<const std::uint8_t> content) {
  ElfStructure file(content);
  // A header failure returns no table, with hasSymbolTable left false.
  if (auto bad = file.Read()) return {std::nullopt, std::move(*bad)};
  return SymbolReader(file).Read();
}

}  // namespace duomira::symbols
