#include "image/elf_reader.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "image/elf_layout.h"
#include "image/elf_structure.h"
#include "image/image_builder.h"

namespace duomira::image {
namespace {

// The address of the last of `size` bytes from base + delta on, when every one of them lies
// within the 32-bit address space, as the first address; delta and size are below the file's
// size, so only a large base can overflow.
std::optional<std::uint32_t> LoadAddress(std::uint64_t base, std::uint64_t delta, std::uint64_t size) {
  if (base > 0xFFFFFFFF || base + delta + (size - 1) > 0xFFFFFFFF) return std::nullopt;
  return static_cast<std::uint32_t>(base + delta);
}

class ElfImageReader {
 public:
  ElfImageReader(const ElfStructure& file, ImageBuilder& builder) : file_(file), builder_(builder) {}

  std::optional<std::string> Read() {
    if (file_.sections().empty()) return DefineSegments();
    return DefineSections();
  }

 private:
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
    for (const ElfSegment& segment : file_.loadSegments()) {
      if (segment.fileSize == 0) continue;
      if (!LoadAddress(file_.LoadBase(segment), 0, segment.fileSize)) {
        return "the segment of program header " + std::to_string(segment.index) + " loads at " +
               ElfStructure::Hex(file_.LoadBase(segment)) + ", beyond 0xFFFFFFFF";
      }
      defined += segment.fileSize;
    }
    if (auto bad = CheckDefinedBytes(defined, "segments")) return bad;
    for (const ElfSegment& segment : file_.loadSegments()) {
      if (segment.fileSize == 0) continue;
      builder_.Define(*LoadAddress(file_.LoadBase(segment), 0, segment.fileSize),
                      file_.Bytes(segment.offset, segment.fileSize));
    }
    return std::nullopt;
  }

  // Each loaded section where the device holds its bytes (see ElfStructure::Places).
  std::optional<std::string> DefineSections() {
    std::vector<ElfSection> loaded;
    for (const ElfSection& section : file_.sections()) {
      if (!section.Loaded()) continue;
      if (!file_.Holds(section.offset, section.size)) return file_.Describe(section) + " runs past the end of the file";
      loaded.push_back(section);
    }
    const std::vector<ElfPlace> places = file_.Places(loaded);
    std::vector<std::uint32_t> addresses;
    std::uint64_t defined = 0;
    for (std::size_t k = 0; k < loaded.size(); ++k) {
      const std::optional<std::uint32_t> address = LoadAddress(places[k].base, places[k].delta, loaded[k].size);
      if (!address) {
        return file_.Describe(loaded[k]) + " loads at " + ElfStructure::Hex(places[k].base + places[k].delta) +
               ", beyond 0xFFFFFFFF";
      }
      addresses.push_back(*address);
      defined += loaded[k].size;
    }
    if (auto bad = CheckDefinedBytes(defined, "sections")) return bad;
    for (std::size_t k = 0; k < loaded.size(); ++k) builder_.Define(addresses[k], file_.Bytes(loaded[k].offset, loaded[k].size));
    return std::nullopt;
  }

  const ElfStructure& file_;
  ImageBuilder& builder_;
};

}  // namespace

bool HasElfMagic(std::span<const std::uint8_t> content) {
  return content.size() >= sizeof elf::kMagic && std::memcmp(content.data(), elf::kMagic, sizeof elf::kMagic) == 0;
}

ReadResult ReadElfImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill) {
  ImageBuilder builder;
  ElfStructure file(content);
  std::optional<std::string> failed = file.Read();
  if (!failed) failed = ElfImageReader(file, builder).Read();
  const std::uint64_t entry = failed ? 0 : file.Field(0, file.layout().entry);
  image = std::move(builder).Build(FileFormat::kElf, fill);
  if (failed) return LoadFailure{std::nullopt, std::move(*failed)};
  ReadResult read;
  // An entry of 0 is how a file without one says so, as tools that write HEX from ELF read it.
  if (entry > 0xFFFFFFFF) {
    read.Warn({std::nullopt, "the entry point " + ElfStructure::Hex(entry) + " lies beyond 0xFFFFFFFF: the image keeps no start address"});
  } else if (entry != 0) {
    image.SetStartAddress(static_cast<std::uint32_t>(entry));
  }
  return read;
}

}  // namespace duomira::image
