#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/elf_layout.h"

namespace duomira::image {

// A PT_LOAD segment: its program header's index and the fields a reader needs.
struct ElfSegment {
  std::uint64_t index;
  std::uint64_t offset, virtualAddress, physicalAddress, fileSize, memorySize;
};

// A section header: its index and its fields.
struct ElfSection {
  std::uint64_t index;
  std::uint32_t name, type;
  std::uint64_t flags, address, offset, size, link, info, entrySize;

  bool Allocated() const { return (flags & elf::kAllocatedFlag) != 0; }
  // Allocated and holding bytes in the file: a part of the image.
  bool Loaded() const { return Allocated() && type != elf::kNoBitsSection && size != 0; }
};

// Where a section's bytes load: a base (a segment's load address, or the section's own
// address) and the section's offset from it, kept apart so that an address beyond 32 bits
// is seen before the two are added.
struct ElfPlace {
  std::uint64_t base;
  std::uint64_t delta;
};

// The headers of an ELF file, ELF32 or ELF64 of either byte order, read and checked against
// the file before any of its bytes is trusted: the identification, the file header, the
// PT_LOAD segments and every section header. The content must outlive it.
class ElfStructure {
 public:
  explicit ElfStructure(std::span<const std::uint8_t> content) : content_(content) {}

  // Reads the headers; why they cannot be read, if they cannot (a malformed or truncated
  // file). Nothing else may be asked before it succeeded.
  std::optional<std::string> Read();

  const std::vector<ElfSegment>& loadSegments() const { return loads_; }
  // Every section header in the file's order, section 0 included; none without section headers.
  const std::vector<ElfSection>& sections() const { return sections_; }

  // Where a segment's first byte loads: its physical address, or its virtual address when
  // all physical addresses are 0 while several segments run elsewhere (the linker gave none).
  std::uint64_t LoadBase(const ElfSegment& segment) const {
    return physicalAddressesGiven_ ? segment.physicalAddress : segment.virtualAddress;
  }
  // Where each of the given sections (each with bytes in the file) loads, in their order: in
  // the first segment whose file bytes hold the section's, at the segment's load address
  // plus the section's offset in it, whatever address the section runs at; a section in no
  // segment at its own address.
  std::vector<ElfPlace> Places(std::span<const ElfSection> sections) const;

  // The section's name from the section name table; nullopt where the table gives none.
  std::optional<std::string_view> SectionName(const ElfSection& section) const;
  // "section 3 (.data)", or "section 3" without a name.
  std::string Describe(const ElfSection& section) const;

  std::uint64_t size() const { return content_.size(); }
  // True when [offset, offset + size) lies within the file.
  bool Holds(std::uint64_t offset, std::uint64_t size) const;
  std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t size) const {
    return content_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
  }
  // A field of the header at `base`, in the file's byte order; the header lies within the file.
  std::uint64_t Field(std::uint64_t base, elf::Field field) const;
  const elf::Layout& layout() const { return *layout_; }

  // "0x" and the value's hexadecimal digits, as the reasons quote addresses.
  static std::string Hex(std::uint64_t value);

 private:
  ElfSegment ReadSegment(std::uint64_t headerAt, std::uint64_t index) const;
  ElfSection ReadSection(std::uint64_t headerAt, std::uint64_t index) const;
  std::optional<std::string> ReadSegments(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize);

  std::span<const std::uint8_t> content_;
  const elf::Layout* layout_ = nullptr;
  bool bigEndian_ = false;
  std::vector<ElfSegment> loads_;
  std::vector<ElfSection> sections_;
  std::optional<ElfSection> names_;  // the section name table
  bool physicalAddressesGiven_ = true;
};

}  // namespace duomira::image
