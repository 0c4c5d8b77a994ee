#include "image/elf_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image/elf_layout.h"
#include "image/elf_segment_lookup.h"
#include "image/image_builder.h"

namespace duomira::image {
namespace {

using elf::Field;
using elf::Layout;

struct Segment {
  std::uint64_t index;  // of its program header
  std::uint64_t offset, virtualAddress, physicalAddress, fileSize, memorySize;
};

struct Section {
  std::uint64_t index;
  std::uint32_t name, type;
  std::uint64_t flags, address, offset, size, link, info;

  bool Loaded() const { return (flags & elf::kAllocatedFlag) != 0 && type != elf::kNoBitsSection && size != 0; }
};

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

// True when [offset, offset + size) lies within [0, limit), without overflow.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t limit) { return offset <= limit && size <= limit - offset; }

// The address of the last of `size` bytes from base + delta on, when every one of them lies
// within the 32-bit address space, as the first address; delta and size are below the file's
// size, so only a large base can overflow.
std::optional<std::uint32_t> LoadAddress(std::uint64_t base, std::uint64_t delta, std::uint64_t size) {
  if (base > 0xFFFFFFFF || base + delta + (size - 1) > 0xFFFFFFFF) return std::nullopt;
  return static_cast<std::uint32_t>(base + delta);
}

// The file read through the layout of its class in its byte order. Whoever reads a header
// has checked that it lies within the file.
class ElfFile {
 public:
  ElfFile(std::span<const std::uint8_t> content, const Layout& layout, bool bigEndian)
      : content_(content), layout_(layout), bigEndian_(bigEndian) {}

  const Layout& layout() const { return layout_; }
  std::uint64_t size() const { return content_.size(); }
  std::span<const std::uint8_t> Bytes(std::uint64_t offset, std::uint64_t size) const {
    return content_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
  }

  std::uint64_t Read(std::uint64_t base, Field field) const {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < field.width; ++k) {
      const std::uint8_t byte = content_[static_cast<std::size_t>(base + field.at + (bigEndian_ ? k : field.width - 1 - k))];
      value = value << 8 | byte;
    }
    return value;
  }

  Segment ReadSegment(std::uint64_t headerAt, std::uint64_t index) const {
    return {index,
            Read(headerAt, layout_.segmentOffset),
            Read(headerAt, layout_.segmentVirtual),
            Read(headerAt, layout_.segmentPhysical),
            Read(headerAt, layout_.segmentFileSize),
            Read(headerAt, layout_.segmentMemorySize)};
  }

  Section ReadSection(std::uint64_t headerAt, std::uint64_t index) const {
    return {index,
            static_cast<std::uint32_t>(Read(headerAt, layout_.sectionName)),
            static_cast<std::uint32_t>(Read(headerAt, layout_.sectionType)),
            Read(headerAt, layout_.sectionFlags),
            Read(headerAt, layout_.sectionAddress),
            Read(headerAt, layout_.sectionOffset),
            Read(headerAt, layout_.sectionSize),
            Read(headerAt, layout_.sectionLink),
            Read(headerAt, layout_.sectionInfo)};
  }

 private:
  std::span<const std::uint8_t> content_;
  const Layout& layout_;
  bool bigEndian_;
};

// A table of headers: where it starts, how many entries of what size.
struct HeaderTable {
  std::uint64_t offset;
  std::uint64_t count;
  std::uint64_t entrySize;

  std::uint64_t EntryAt(std::uint64_t index) const { return offset + index * entrySize; }
};

// Why a table cannot be read, if it cannot: entries smaller than the class's header, or
// entries beyond the end of the file.
std::optional<std::string> CheckTable(const HeaderTable& table, std::size_t headerBytes, std::uint64_t fileSize,
                                      const std::string& what) {
  if (table.count == 0) return std::nullopt;
  if (table.entrySize < headerBytes) {
    return "the " + what + " header size is " + std::to_string(table.entrySize) + ", less than " + std::to_string(headerBytes);
  }
  if (table.offset > fileSize || table.count > (fileSize - table.offset) / table.entrySize) {
    return "the " + what + " header table runs past the end of the file";
  }
  return std::nullopt;
}

class ElfImageReader {
 public:
  ElfImageReader(const ElfFile& file, ImageBuilder& builder) : file_(file), builder_(builder) {}

  std::optional<std::string> Read() {
    const Layout& layout = file_.layout();
    HeaderTable programs{file_.Read(0, layout.programHeaderOffset), file_.Read(0, layout.programHeaderCount),
                         file_.Read(0, layout.programHeaderSize)};
    HeaderTable sections{file_.Read(0, layout.sectionHeaderOffset), file_.Read(0, layout.sectionHeaderCount),
                         file_.Read(0, layout.sectionHeaderSize)};
    std::uint64_t namesIndex = file_.Read(0, layout.sectionNamesIndex);
    if (sections.offset == 0) sections.count = 0;
    // Counts and an index too large for their fields are kept in section header 0.
    if (sections.offset != 0 &&
        (sections.count == 0 || programs.count == elf::kProgramHeadersInSection0 || namesIndex == elf::kIndexInSection0)) {
      if (auto bad = CheckTable({sections.offset, 1, sections.entrySize}, layout.sectionHeaderBytes, file_.size(), "section")) {
        return bad;
      }
      const Section first = file_.ReadSection(sections.offset, 0);
      if (sections.count == 0) sections.count = first.size;
      if (programs.count == elf::kProgramHeadersInSection0) programs.count = first.info;
      if (namesIndex == elf::kIndexInSection0) namesIndex = first.link;
    }
    if (auto bad = CheckTable(programs, layout.programHeaderBytes, file_.size(), "program")) return bad;
    if (auto bad = CheckTable(sections, layout.sectionHeaderBytes, file_.size(), "section")) return bad;
    if (auto bad = ReadSegments(programs)) return bad;
    if (sections.count == 0) return DefineSegments();
    return DefineSections(sections, namesIndex);
  }

 private:
  // Reads the PT_LOAD segments and checks their file bytes; decides whether the program
  // headers give physical addresses.
  std::optional<std::string> ReadSegments(const HeaderTable& programs) {
    std::uint64_t loadingElsewhere = 0;
    bool physicalGiven = false;
    for (std::uint64_t k = 0; k < programs.count; ++k) {
      const Segment segment = file_.ReadSegment(programs.EntryAt(k), k);
      physicalGiven = physicalGiven || segment.physicalAddress != 0;
      if (file_.Read(programs.EntryAt(k), file_.layout().segmentType) != elf::kLoadSegment) continue;
      if (!Within(segment.offset, segment.fileSize, file_.size())) {
        return "the segment of program header " + std::to_string(k) + " runs past the end of the file";
      }
      if (segment.virtualAddress != 0) ++loadingElsewhere;
      loads_.push_back(segment);
    }
    // Physical addresses all 0 while several segments run elsewhere: the linker gave none,
    // and a segment loads where it runs.
    physicalAddressesGiven_ = physicalGiven || loadingElsewhere <= 1;
    return std::nullopt;
  }

  // Where a segment's first byte loads.
  std::uint64_t LoadBase(const Segment& segment) const {
    return physicalAddressesGiven_ ? segment.physicalAddress : segment.virtualAddress;
  }

  // Bytes defined beyond the file's size can only come from sections or segments that
  // share the file's bytes: refused before any is copied, so that memory stays bounded
  // by the file.
  std::optional<std::string> CheckDefinedBytes(std::uint64_t defined, const char* what) const {
    if (defined <= file_.size()) return std::nullopt;
    return std::string("the ") + what + " define " + std::to_string(defined) + " bytes, more than the " +
           std::to_string(file_.size()) + " bytes of the file: they share the file's bytes";
  }

  // Without section headers: the file bytes of each PT_LOAD segment at its load address.
  std::optional<std::string> DefineSegments() {
    std::uint64_t defined = 0;
    for (const Segment& segment : loads_) {
      if (segment.fileSize == 0) continue;
      if (!LoadAddress(LoadBase(segment), 0, segment.fileSize)) {
        return "the segment of program header " + std::to_string(segment.index) + " loads at " + Hex(LoadBase(segment)) +
               ", beyond 0xFFFFFFFF";
      }
      defined += segment.fileSize;
    }
    if (auto bad = CheckDefinedBytes(defined, "segments")) return bad;
    for (const Segment& segment : loads_) {
      if (segment.fileSize == 0) continue;
      builder_.Define(*LoadAddress(LoadBase(segment), 0, segment.fileSize), file_.Bytes(segment.offset, segment.fileSize));
    }
    return std::nullopt;
  }

  // Each loaded section at the address where the device holds its bytes: in the segment
  // whose file bytes hold them, at the segment's load address plus the section's offset in
  // it, whatever address the section runs at (initialised data runs in RAM, its bytes load
  // in flash). A section in no segment sits at its own address.
  std::optional<std::string> DefineSections(const HeaderTable& sections, std::uint64_t namesIndex) {
    std::optional<Section> names;
    if (namesIndex < sections.count) names = file_.ReadSection(sections.EntryAt(namesIndex), namesIndex);
    std::vector<Section> loaded;
    for (std::uint64_t k = 0; k < sections.count; ++k) {
      const Section section = file_.ReadSection(sections.EntryAt(k), k);
      if (!section.Loaded()) continue;
      if (!Within(section.offset, section.size, file_.size())) return Describe(section, names) + " runs past the end of the file";
      loaded.push_back(section);
    }
    // The segments are looked up for the sections in the order of their offsets.
    std::vector<std::size_t> byOffset(loaded.size());
    for (std::size_t k = 0; k < byOffset.size(); ++k) byOffset[k] = k;
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [&loaded](std::size_t a, std::size_t b) { return loaded[a].offset < loaded[b].offset; });
    std::vector<FileRange> segmentBytes;
    for (const Segment& segment : loads_) segmentBytes.push_back({segment.offset, segment.fileSize});
    SegmentLookup lookup(segmentBytes);
    // Where each section loads: a base and the section's offset from it.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> places(loaded.size());
    for (const std::size_t k : byOffset) {
      const std::optional<std::size_t> segment = lookup.Holding({loaded[k].offset, loaded[k].size});
      places[k] = segment ? std::pair(LoadBase(loads_[*segment]), loaded[k].offset - loads_[*segment].offset)
                          : std::pair(loaded[k].address, std::uint64_t{0});
    }
    std::vector<std::uint32_t> addresses;
    std::uint64_t defined = 0;
    for (std::size_t k = 0; k < loaded.size(); ++k) {
      const auto [base, delta] = places[k];
      const std::optional<std::uint32_t> address = LoadAddress(base, delta, loaded[k].size);
      if (!address) return Describe(loaded[k], names) + " loads at " + Hex(base + delta) + ", beyond 0xFFFFFFFF";
      addresses.push_back(*address);
      defined += loaded[k].size;
    }
    if (auto bad = CheckDefinedBytes(defined, "sections")) return bad;
    for (std::size_t k = 0; k < loaded.size(); ++k) builder_.Define(addresses[k], file_.Bytes(loaded[k].offset, loaded[k].size));
    return std::nullopt;
  }

  // "section 3 (.data)", the name when the section name table gives one.
  std::string Describe(const Section& section, const std::optional<Section>& names) const {
    std::string text = "section " + std::to_string(section.index);
    if (!names || names->type == elf::kNoBitsSection || !Within(names->offset, names->size, file_.size()) ||
        section.name >= names->size) {
      return text;
    }
    const std::span<const std::uint8_t> table = file_.Bytes(names->offset + section.name, names->size - section.name);
    const auto end = std::find(table.begin(), table.end(), 0);
    if (end == table.end() || end == table.begin()) return text;
    return text + " (" + std::string(table.begin(), end) + ")";
  }

  const ElfFile& file_;
  ImageBuilder& builder_;
  std::vector<Segment> loads_;
  bool physicalAddressesGiven_ = true;
};

// Why the identification bytes name no ELF file this reader knows, if they do not.
std::optional<std::string> CheckIdentification(std::span<const std::uint8_t> content) {
  if (!HasElfMagic(content)) return "the file does not start with the ELF magic bytes 7F 45 4C 46";
  if (content.size() < elf::kIdentBytes) return "the file ends inside the ELF header";
  const std::uint8_t elfClass = content[elf::kClassAt];
  const std::uint8_t data = content[elf::kDataAt];
  if (elfClass != 1 && elfClass != 2) return "ELF class " + std::to_string(elfClass) + " is neither 1 (32-bit) nor 2 (64-bit)";
  if (data != 1 && data != 2) {
    return "ELF data encoding " + std::to_string(data) + " is neither 1 (little endian) nor 2 (big endian)";
  }
  const Layout& layout = elfClass == 1 ? elf::kElf32 : elf::kElf64;
  if (content.size() < layout.fileHeaderSize) return "the file ends inside the ELF header";
  return std::nullopt;
}

}  // namespace

bool HasElfMagic(std::span<const std::uint8_t> content) {
  return content.size() >= sizeof elf::kMagic && std::memcmp(content.data(), elf::kMagic, sizeof elf::kMagic) == 0;
}

ReadResult ReadElfImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill) {
  ImageBuilder builder;
  std::uint64_t entry = 0;
  std::optional<std::string> failed = CheckIdentification(content);
  if (!failed) {
    const ElfFile file(content, content[elf::kClassAt] == 1 ? elf::kElf32 : elf::kElf64, content[elf::kDataAt] == 2);
    failed = ElfImageReader(file, builder).Read();
    if (!failed) entry = file.Read(0, file.layout().entry);
  }
  image = std::move(builder).Build(FileFormat::kElf, fill);
  if (failed) return LoadFailure{std::nullopt, std::move(*failed)};
  ReadResult read;
  // An entry of 0 is how a file without one says so, as tools that write HEX from ELF read it.
  if (entry > 0xFFFFFFFF) {
    read.Warn({std::nullopt, "the entry point " + Hex(entry) + " lies beyond 0xFFFFFFFF: the image keeps no start address"});
  } else if (entry != 0) {
    image.SetStartAddress(static_cast<std::uint32_t>(entry));
  }
  return read;
}

}  // namespace duomira::image
