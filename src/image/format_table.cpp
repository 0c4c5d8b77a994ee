#include "image/format_table.h"

#include <iterator>

#include "image/bin_writer.h"
#include "image/elf_reader.h"
#include "image/file_content.h"
#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "image/srec_reader.h"
#include "image/srec_writer.h"
#include "platform/ascii_case.h"
#include "platform/file_names.h"

namespace duomira::image {
namespace {

constexpr std::string_view kBinExtensions[] = {".bin"};
constexpr std::string_view kHexExtensions[] = {".hex", ".ihx", ".ihex"};
constexpr std::string_view kSrecExtensions[] = {".s19", ".s28", ".s37", ".srec", ".mot", ".sx"};
constexpr std::string_view kElfExtensions[] = {".elf", ".axf", ".out"};

constexpr FormatEntry kFormats[] = {
    {FileFormat::kBin, "bin", "BIN", kBinExtensions, nullptr, nullptr, nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t binBase, const RecordLayout&) {
       SaveBinFile(image, fileName, binBase);
     },
     nullptr},
    {FileFormat::kHex, "hex", "HEX", kHexExtensions, nullptr,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill) {
       return ReadHexText(AsText(content), image, fill);
     },
     [](std::span<const std::uint8_t> content, LineFinder& finder) { FindHexLines(AsText(content), finder); },
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const RecordLayout& layout) {
       SaveHexFile(image, fileName, layout);
     },
     HexLayoutProblem},
    {FileFormat::kSrec, "srec", "S-Record", kSrecExtensions, nullptr,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill) {
       return ReadSrecText(AsText(content), image, fill);
     },
     [](std::span<const std::uint8_t> content, LineFinder& finder) { FindSrecLines(AsText(content), finder); },
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const RecordLayout& layout) {
       SaveSrecFile(image, fileName, layout);
     },
     SrecLayoutProblem},
    {FileFormat::kElf, "elf", "ELF", kElfExtensions, HasElfMagic, ReadElfImage, nullptr, nullptr, nullptr},
};

}  // namespace

std::span<const FormatEntry> Formats() { return kFormats; }

// FormatOf finds a format at its value's place.
static_assert(
    [] {
      for (std::size_t k = 0; k < std::size(kFormats); ++k) {
        if (static_cast<std::size_t>(kFormats[k].format) != k) return false;
      }
      return true;
    }(),
    "the table holds the formats in the order of FileFormat's values");

const FormatEntry& FormatOf(FileFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

const FormatEntry* FormatByExtension(std::string_view fileName) {
  const std::string_view extension = platform::ExtractFileExt(fileName);
  for (const FormatEntry& entry : kFormats) {
    for (const std::string_view known : entry.extensions) {
      if (platform::EqualIgnoringAsciiCase(extension, known)) return &entry;
    }
  }
  return nullptr;
}

const FormatEntry& FormatByContent(std::span<const std::uint8_t> content) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.recognises != nullptr && entry.recognises(content)) return entry;
  }
  return FormatOf(FileFormat::kBin);
}

std::string ExtensionPatterns(FileFormat format) {
  std::string patterns;
  for (const std::string_view extension : FormatOf(format).extensions) {
    if (!patterns.empty()) patterns += ';';
    patterns += '*';
    for (const char c : extension) patterns += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return patterns;
}

}  // namespace duomira::image
