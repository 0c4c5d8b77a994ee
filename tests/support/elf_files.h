#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace duomira::test {

// Builds small ELF files for tests, of either class and byte order: the file header, the
// contents, the program headers and the section headers (a null section first and the
// section name table last), laid out as a linker does but written field by field here.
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
  // Leaves out the section headers altogether (e_shoff 0).
  void WithoutSectionHeaders() { withSections_ = false; }

  std::string Bytes() const {
    std::vector<std::uint8_t> file = content_;
    std::vector<std::uint8_t> names = {0};
    std::vector<std::uint32_t> nameAt;
    for (const Section& section : sections_) {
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
        Put(file, 4, s.type), Put(file, 4, 7), Put(file, 8, s.offset), Put(file, 8, s.virtualAddress);
        Put(file, 8, s.physicalAddress), Put(file, 8, s.fileSize), Put(file, 8, s.memorySize), Put(file, 8, 1);
      } else {
        Put(file, 4, s.type), Put(file, 4, s.offset), Put(file, 4, s.virtualAddress), Put(file, 4, s.physicalAddress);
        Put(file, 4, s.fileSize), Put(file, 4, s.memorySize), Put(file, 4, 7), Put(file, 4, 1);
      }
    }
    const std::uint64_t sectionAt = file.size();
    const std::uint64_t sectionCount = withSections_ ? sections_.size() + 2 : 0;
    if (withSections_) {
      PutSection(file, 0, {"", 0, 0, 0, 0, 0});
      for (std::size_t k = 0; k < sections_.size(); ++k) PutSection(file, nameAt[k], sections_[k]);
      PutSection(file, tableNameAt, {tableName, 3, 0, 0, namesAt, names.size()});
    }

    std::vector<std::uint8_t> header = {0x7F, 'E', 'L', 'F', static_cast<std::uint8_t>(is64_ ? 2 : 1),
                                        static_cast<std::uint8_t>(bigEndian_ ? 2 : 1), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put(header, 2, 2), Put(header, 2, 40), Put(header, 4, 1);  // executable, ARM, version 1
    const int word = is64_ ? 8 : 4;
    Put(header, word, 0), Put(header, word, segments_.empty() ? 0 : programAt), Put(header, word, withSections_ ? sectionAt : 0);
    Put(header, 4, 0), Put(header, 2, HeaderSize()), Put(header, 2, is64_ ? 56 : 32), Put(header, 2, segments_.size());
    Put(header, 2, is64_ ? 64 : 40), Put(header, 2, sectionCount), Put(header, 2, withSections_ ? sectionCount - 1 : 0);
    std::copy(header.begin(), header.end(), file.begin());
    return std::string(file.begin(), file.end());
  }

 private:
  std::size_t HeaderSize() const { return is64_ ? 64 : 52; }

  void Put(std::vector<std::uint8_t>& out, int width, std::uint64_t value) const {
    for (int k = 0; k < width; ++k) {
      const int shift = 8 * (bigEndian_ ? width - 1 - k : k);
      out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }

  void PutSection(std::vector<std::uint8_t>& out, std::uint32_t name, const Section& s) const {
    const int word = is64_ ? 8 : 4;
    Put(out, 4, name), Put(out, 4, s.type), Put(out, word, s.flags), Put(out, word, s.address);
    Put(out, word, s.offset), Put(out, word, s.size), Put(out, 4, 0), Put(out, 4, 0), Put(out, word, 1), Put(out, word, 0);
  }

  bool is64_;
  bool bigEndian_;
  bool withSections_ = true;
  std::vector<std::uint8_t> content_;
  std::vector<Segment> segments_;
  std::vector<Section> sections_;
};

}  // namespace duomira::test
