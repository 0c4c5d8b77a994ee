/*
 * Reads and checks the headers of an ELF file so that later reads stay within its bytes.
 * CheckIdentification validates the magic, class, encoding and header size. Read then picks the
 * layout and byte order and resolves counts or an index moved into section header 0. It checks
 * both header tables against the file size before ReadSegments and the section loop touch them.
 * Field decodes every header value in the file's byte order. Places maps loaded sections to
 * PT_LOAD segments through SegmentLookup, and SectionName and Describe name sections in failure
 * reasons.
 */
#include "image/elf_structure.h"

#include <algorithm>
#include <cstring>

#include "image/elf_segment_lookup.h"

namespace duomira::image {
namespace {

// A table of headers: where it starts, how many entries of what size.
struct HeaderTable {
  std::uint64_t offset;
  std::uint64_t count;
  std::uint64_t entrySize;

  // Stays within the file for any index below a count that CheckTable accepted.
  std::uint64_t EntryAt(std::uint64_t index) const { return offset + index * entrySize; }
};

// Why a table cannot be read, if it cannot: entries smaller than the class's header, or
// entries beyond the end of the file.
std::optional<std::string> CheckTable(const HeaderTable& table, std::size_t headerBytes, std::uint64_t fileSize,
                                      const std::string& what) {
  // An empty table passes whatever its offset and entry size, since none of its entries is read.
  if (table.count == 0) return std::nullopt;
  if (table.entrySize < headerBytes) {
    return "the " + what + " header size is " + std::to_string(table.entrySize) + ", less than " + std::to_string(headerBytes);
  }
  // The bound is a division, so count * entrySize never overflows, and entrySize >= headerBytes
  // keeps the divisor from being 0. For example, a 1000-byte file with offset 900 and 40-byte
  // entries admits at most 2 entries; a count of 3 fails.
  if (table.offset > fileSize || table.count > (fileSize - table.offset) / table.entrySize) {
    return "the " + what + " header table runs past the end of the file";
  }
  return std::nullopt;
}

// Why the identification bytes name no ELF file this reader knows, if they do not.
std::optional<std::string> CheckIdentification(std::span<const std::uint8_t> content) {
  if (content.size() < sizeof elf::kMagic || std::memcmp(content.data(), elf::kMagic, sizeof elf::kMagic) != 0) {
    return "the file does not start with the ELF magic bytes 7F 45 4C 46";
  }
  // The identification bytes must be present before class and encoding are read from them.
  if (content.size() < elf::kIdentBytes) return "the file ends inside the ELF header";
  const std::uint8_t elfClass = content[elf::kClassAt];
  const std::uint8_t data = content[elf::kDataAt];
  if (elfClass != 1 && elfClass != 2) return "ELF class " + std::to_string(elfClass) + " is neither 1 (32-bit) nor 2 (64-bit)";
  if (data != 1 && data != 2) {
    return "ELF data encoding " + std::to_string(data) + " is neither 1 (little endian) nor 2 (big endian)";
  }
  const elf::Layout& layout = elfClass == 1 ? elf::kElf32 : elf::kElf64;
  // The whole file header of the class is required, so every Field(0, ...) in Read stays within
  // the file.
  if (content.size() < layout.fileHeaderSize) return "the file ends inside the ELF header";
  return std::nullopt;
}

}  // namespace

// The do-while writes at least one digit, so 0 gives "0x0".
std::string ElfStructure::Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

bool ElfStructure::Holds(std::uint64_t offset, std::uint64_t size) const {
  // Written as a subtraction after offset <= size, so offset + size is never computed and cannot
  // wrap.
  return offset <= content_.size() && size <= content_.size() - offset;
}

std::uint64_t ElfStructure::Field(std::uint64_t base, elf::Field field) const {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < field.width; ++k) {
    // Bytes are taken most significant first. In little endian that starts from the field's last
    // byte, so 34 12 reads as 0x1234.
    const std::uint8_t byte = content_[static_cast<std::size_t>(base + field.at + (bigEndian_ ? k : field.width - 1 - k))];
    value = value << 8 | byte;
  }
  return value;
}

ElfSegment ElfStructure::ReadSegment(std::uint64_t headerAt, std::uint64_t index) const {
  const elf::Layout& l = *layout_;
  return {index,
          Field(headerAt, l.segmentOffset),
          Field(headerAt, l.segmentVirtual),
          Field(headerAt, l.segmentPhysical),
          Field(headerAt, l.segmentFileSize),
          Field(headerAt, l.segmentMemorySize)};
}

ElfSection ElfStructure::ReadSection(std::uint64_t headerAt, std::uint64_t index) const {
  const elf::Layout& l = *layout_;
  return {index,
          static_cast<std::uint32_t>(Field(headerAt, l.sectionName)),
          static_cast<std::uint32_t>(Field(headerAt, l.sectionType)),
          Field(headerAt, l.sectionFlags),
          Field(headerAt, l.sectionAddress),
          Field(headerAt, l.sectionOffset),
          Field(headerAt, l.sectionSize),
          Field(headerAt, l.sectionLink),
          Field(headerAt, l.sectionInfo),
          Field(headerAt, l.sectionEntrySize)};
}

std::optional<std::string> ElfStructure::Read() {
  if (auto bad = CheckIdentification(content_)) return bad;
  // The class is already known to be 1 or 2 here.
  layout_ = content_[elf::kClassAt] == 1 ? &elf::kElf32 : &elf::kElf64;
  bigEndian_ = content_[elf::kDataAt] == 2;
  const elf::Layout& layout = *layout_;
  HeaderTable programs{Field(0, layout.programHeaderOffset), Field(0, layout.programHeaderCount),
                       Field(0, layout.programHeaderSize)};
  HeaderTable sections{Field(0, layout.sectionHeaderOffset), Field(0, layout.sectionHeaderCount),
                       Field(0, layout.sectionHeaderSize)};
  std::uint64_t namesIndex = Field(0, layout.sectionNamesIndex);
  // A section header offset of 0 means the file has no section headers, whatever the count field
  // says.
  if (sections.offset == 0) sections.count = 0;
  // Counts and an index too large for their fields are kept in section header 0.
  if (sections.offset != 0 &&
      (sections.count == 0 || programs.count == elf::kProgramHeadersInSection0 || namesIndex == elf::kIndexInSection0)) {
    // Section header 0 must lie within the file before its size, info or link replace the header's
    // fields. If its size is also 0, the section count stays 0.
    if (auto bad = CheckTable({sections.offset, 1, sections.entrySize}, layout.sectionHeaderBytes, content_.size(), "section")) {
      return bad;
    }
    const ElfSection first = ReadSection(sections.offset, 0);
    if (sections.count == 0) sections.count = first.size;
    if (programs.count == elf::kProgramHeadersInSection0) programs.count = first.info;
    if (namesIndex == elf::kIndexInSection0) namesIndex = first.link;
  }
  // The tables are checked only after the values from section header 0 are substituted, so the
  // counts actually used are the ones checked.
  if (auto bad = CheckTable(programs, layout.programHeaderBytes, content_.size(), "program")) return bad;
  if (auto bad = CheckTable(sections, layout.sectionHeaderBytes, content_.size(), "section")) return bad;
  if (auto bad = ReadSegments(programs.offset, programs.count, programs.entrySize)) return bad;
  sections_.reserve(static_cast<std::size_t>(sections.count));
  for (std::uint64_t k = 0; k < sections.count; ++k) sections_.push_back(ReadSection(sections.EntryAt(k), k));
  // An out-of-range index leaves names_ empty, and every name lookup then gives nullopt.
  if (namesIndex < sections_.size()) names_ = sections_[static_cast<std::size_t>(namesIndex)];
  return std::nullopt;
}

// Reads the PT_LOAD segments and checks their file bytes; decides whether the program
// headers give physical addresses.
std::optional<std::string> ElfStructure::ReadSegments(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize) {
  const HeaderTable programs{offset, count, entrySize};
  std::uint64_t loadingElsewhere = 0;
  bool physicalGiven = false;
  for (std::uint64_t k = 0; k < programs.count; ++k) {
    const ElfSegment segment = ReadSegment(programs.EntryAt(k), k);
    // Set before the type test, so a non-zero physical address in any program header, loadable or
    // not, counts.
    physicalGiven = physicalGiven || segment.physicalAddress != 0;
    if (Field(programs.EntryAt(k), layout_->segmentType) != elf::kLoadSegment) continue;
    // Only PT_LOAD segments must fit in the file; other program headers are read but never used
    // for bytes.
    if (!Holds(segment.offset, segment.fileSize)) {
      return "the segment of program header " + std::to_string(k) + " runs past the end of the file";
    }
    // For example, two PT_LOAD segments with virtual addresses 0x20000000 and 0x08000000 and every
    // physical address 0 count 2, so LoadBase uses virtual addresses. A single such segment counts
    // 1 and keeps physical addresses.
    if (segment.virtualAddress != 0) ++loadingElsewhere;
    loads_.push_back(segment);
  }
  // Physical addresses all 0 while several segments run elsewhere: the linker gave none,
  // and a segment loads where it runs.
  physicalAddressesGiven_ = physicalGiven || loadingElsewhere <= 1;
  return std::nullopt;
}

std::vector<ElfPlace> ElfStructure::Places(std::span<const ElfSection> sections) const {
  // The segments are looked up for the sections in the order of their offsets.
  std::vector<std::size_t> byOffset(sections.size());
  for (std::size_t k = 0; k < byOffset.size(); ++k) byOffset[k] = k;
  // SegmentLookup needs non-decreasing offsets; the stable sort keeps sections of equal offset in
  // their given order.
  std::stable_sort(byOffset.begin(), byOffset.end(),
                   [sections](std::size_t a, std::size_t b) { return sections[a].offset < sections[b].offset; });
  std::vector<FileRange> segmentBytes;
  segmentBytes.reserve(loads_.size());
  for (const ElfSegment& segment : loads_) segmentBytes.push_back({segment.offset, segment.fileSize});
  SegmentLookup lookup(segmentBytes);
  std::vector<ElfPlace> places(sections.size());
  for (const std::size_t k : byOffset) {
    const std::optional<std::size_t> segment = lookup.Holding({sections[k].offset, sections[k].size});
    // A holding segment starts at or before the section, so the delta cannot underflow.
    places[k] = segment ? ElfPlace{LoadBase(loads_[*segment]), sections[k].offset - loads_[*segment].offset}
                        : ElfPlace{sections[k].address, 0};
  }
  return places;
}

std::optional<std::string_view> ElfStructure::SectionName(const ElfSection& section) const {
  // No name when there is no table, when the table has no file bytes or lies outside the file, or
  // when the name offset falls past the table.
  if (!names_ || names_->type == elf::kNoBitsSection || !Holds(names_->offset, names_->size) || section.name >= names_->size) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> table = Bytes(names_->offset + section.name, names_->size - section.name);
  const auto end = std::find(table.begin(), table.end(), 0);
  // A name with no terminating 0 inside the table, or an empty one, gives nullopt.
  if (end == table.end() || end == table.begin()) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(table.data()), static_cast<std::size_t>(end - table.begin()));
}

std::string ElfStructure::Describe(const ElfSection& section) const {
  std::string text = "section " + std::to_string(section.index);
  if (const auto name = SectionName(section)) text += " (" + std::string(*name) + ")";
  return text;
}

}  // namespace duomira::image
