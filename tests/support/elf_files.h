#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace duomira::test {

// Builds small ELF files for tests, of either class and byte order: the file header, the
// contents, the program headers and the section headers (a null section first, the symbol
// and string tables when there are symbols, and the section name table last), laid out as
// a linker does but written field by field here.
class ElfFile {
 public:
  struct Segment {
    std::uint32_t type = 1;  // PT_LOAD
    std::uint64_t offset = 0, virtualAddress = 0, physicalAddress = 0, fileSize = 0, memorySize = 0;
  };
  struct Section {
    std::string name;
    std::uint32_t type = 1;   // SHT_PROGBITS; 8 is SHT_NOBITS
    std::uint64_t flags = 2;  // SHF_ALLOC
    std::uint64_t address = 0, offset = 0, size = 0;
    std::uint64_t link = 0, entrySize = 0;
  };
  // A symbol: info is type | binding << 4 (STT_FUNC 2, STT_OBJECT 1; STB_LOCAL 0, STB_GLOBAL
  // 1, STB_WEAK 2); section is the index of its section header, the sections added from 1 on.
  struct Symbol {
    std::string name;
    std::uint64_t value = 0, size = 0;
    std::uint8_t info = 0x12;
    std::uint16_t section = 1;
  };

  ElfFile(bool is64, bool bigEndian) : is64_(is64), bigEndian_(bigEndian) { content_.assign(HeaderSize(), 0); }

  // Appends bytes to the contents; returns their offset in the file.
  std::uint64_t Append(const std::vector<std::uint8_t>& bytes) {
    const std::uint64_t offset = content_.size();
    content_.insert(content_.end(), bytes.begin(), bytes.end());
    return offset;
  }
  void Add(const Segment& segment) { segments_.push_back(segment); }
  void Add(const Section& section) { sections_.push_back(section); }
  void Add(const Symbol& symbol) { symbols_.push_back(symbol); }
  // Leaves out the section headers altogether (e_shoff 0).
  void WithoutSectionHeaders() { withSections_ = false; }
  void SetEntry(std::uint64_t entry) { entry_ = entry; }

  std::string Bytes() const {
    std::vector<std::uint8_t> file = content_;
    std::vector<Section> sections = sections_;
    if (!symbols_.empty()) {
      std::vector<std::uint8_t> strings = {0};
      std::vector<std::uint8_t> table(is64_ ? 24 : 16, 0);  // symbol 0 is none
      for (const Symbol& symbol : symbols_) {
        const std::uint64_t nameAt = strings.size();
        strings.insert(strings.end(), symbol.name.begin(), symbol.name.end());
        strings.push_back(0);
        if (is64_) {
          Put(table, {{4, nameAt}, {1, symbol.info}, {1, 0}, {2, symbol.section}, {8, symbol.value}, {8, symbol.size}});
        } else {
          Put(table, {{4, nameAt}, {4, symbol.value}, {4, symbol.size}, {1, symbol.info}, {1, 0}, {2, symbol.section}});
        }
      }
      const std::uint64_t tableAt = file.size();
      file.insert(file.end(), table.begin(), table.end());
      const std::uint64_t stringsAt = file.size();
      file.insert(file.end(), strings.begin(), strings.end());
      const std::uint64_t stringIndex = sections.size() + 2;
      sections.push_back({".symtab", 2, 0, 0, tableAt, table.size(), stringIndex, is64_ ? 24u : 16u});
      sections.push_back({".strtab", 3, 0, 0, stringsAt, strings.size()});
    }
    std::vector<std::uint8_t> names = {0};
    std::vector<std::uint32_t> nameAt;
    for (const Section& section : sections) {
      nameAt.push_back(static_cast<std::uint32_t>(names.size()));
      names.insert(names.end(), section.name.begin(), section.name.end());
      names.push_back(0);
    }
    const std::uint32_t tableNameAt = static_cast<std::uint32_t>(names.size());
    const std::string tableName = ".shstrtab";
    names.insert(names.end(), tableName.begin(), tableName.end());
    names.push_back(0);
    const std::uint64_t namesAt = file.size();
    if (withSections_) file.insert(file.end(), names.begin(), names.end());

    const std::uint64_t programAt = file.size();
    for (const Segment& s : segments_) {
      if (is64_) {
        Put(file, {{4, s.type},
                   {4, 7},
                   {8, s.offset},
                   {8, s.virtualAddress},
                   {8, s.physicalAddress},
                   {8, s.fileSize},
                   {8, s.memorySize},
                   {8, 1}});
      } else {
        Put(file, {{4, s.type},
                   {4, s.offset},
                   {4, s.virtualAddress},
                   {4, s.physicalAddress},
                   {4, s.fileSize},
                   {4, s.memorySize},
                   {4, 7},
                   {4, 1}});
      }
    }
    const std::uint64_t sectionAt = file.size();
    const std::uint64_t sectionCount = withSections_ ? sections.size() + 2 : 0;
    if (withSections_) {
      PutSection(file, 0, {"", 0, 0, 0, 0, 0});
      for (std::size_t k = 0; k < sections.size(); ++k) PutSection(file, nameAt[k], sections[k]);
      PutSection(file, tableNameAt, {tableName, 3, 0, 0, namesAt, names.size()});
    }

    std::vector<std::uint8_t> header = {0x7F,
                                        'E',
                                        'L',
                                        'F',
                                        static_cast<std::uint8_t>(is64_ ? 2 : 1),
                                        static_cast<std::uint8_t>(bigEndian_ ? 2 : 1),
                                        1,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0,
                                        0};
    const int word = is64_ ? 8 : 4;
    // An ARM executable, version 1, the entry, then the tables, flags and sizes.
    Put(header, {{2, 2},
                 {2, 40},
                 {4, 1},
                 {word, entry_},
                 {word, segments_.empty() ? 0 : programAt},
                 {word, withSections_ ? sectionAt : 0},
                 {4, 0},
                 {2, HeaderSize()},
                 {2, is64_ ? 56u : 32u},
                 {2, segments_.size()},
                 {2, is64_ ? 64u : 40u},
                 {2, sectionCount},
                 {2, withSections_ ? sectionCount - 1 : 0}});
    std::copy(header.begin(), header.end(), file.begin());
    return std::string(file.begin(), file.end());
  }

 private:
  std::size_t HeaderSize() const { return is64_ ? 64 : 52; }

  // Appends fields, each of its width in bytes, in the file's byte order.
  void Put(std::vector<std::uint8_t>& out, std::initializer_list<std::pair<int, std::uint64_t>> fields) const {
    for (const auto& [width, value] : fields) {
      for (int k = 0; k < width; ++k) {
        const int shift = 8 * (bigEndian_ ? width - 1 - k : k);
        out.push_back(static_cast<std::uint8_t>(value >> shift));
      }
    }
  }

  void PutSection(std::vector<std::uint8_t>& out, std::uint32_t name, const Section& s) const {
    const int word = is64_ ? 8 : 4;
    Put(out, {{4, name},
              {4, s.type},
              {word, s.flags},
              {word, s.address},
              {word, s.offset},
              {word, s.size},
              {4, s.link},
              {4, 0},
              {word, 1},
              {word, s.entrySize}});
  }

  bool is64_;
  bool bigEndian_;
  bool withSections_ = true;
  std::uint64_t entry_ = 0;
  std::vector<std::uint8_t> content_;
  std::vector<Segment> segments_;
  std::vector<Section> sections_;
  std::vector<Symbol> symbols_;
};

}  // namespace duomira::test
