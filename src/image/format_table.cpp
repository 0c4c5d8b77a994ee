/*
 * Holds one FormatEntry per FileFormat in a constant table and answers lookups by value, by file
 * extension and by content. Each entry ties a format's names and extensions to its content test,
 * reader, line finder, writer, layout check and text reader as plain function pointers. The
 * lambdas adapt each form's functions to the shared signatures and pick out the FormOptions member
 * that form uses. A compile-time check keeps the table indexed by enum value, which FormatOf
 * depends on.
 */
#include "image/format_table.h"

#include <iterator>

#include "image/bin_writer.h"
#include "image/c_array_writer.h"
#include "image/dfuse_reader.h"
#include "image/dfuse_writer.h"
#include "image/elf_reader.h"
#include "image/file_content.h"
#include "image/hex_dump_writer.h"
#include "image/hex_reader.h"
#include "image/hex_writer.h"
#include "image/srec_reader.h"
#include "image/srec_writer.h"
#include "image/ti_txt_reader.h"
#include "image/ti_txt_writer.h"
#include "image/uf2_reader.h"
#include "image/uf2_writer.h"
#include "image/vmem_reader.h"
#include "image/vmem_writer.h"
#include "platform/ascii_case.h"
#include "platform/file_names.h"

namespace duomira::image {
namespace {

// Extensions keep their leading dot and are compared without regard to case, so "FW.HEX" and
// "fw.hex" both name HEX.
constexpr std::string_view kBinExtensions[] = {".bin"};
constexpr std::string_view kHexExtensions[] = {".hex", ".ihx", ".ihex"};
constexpr std::string_view kSrecExtensions[] = {".s19", ".s28", ".s37", ".srec", ".mot", ".sx"};
constexpr std::string_view kElfExtensions[] = {".elf", ".axf", ".out"};
constexpr std::string_view kUf2Extensions[] = {".uf2"};
constexpr std::string_view kDfuseExtensions[] = {".dfu"};
constexpr std::string_view kVmemExtensions[] = {".vmem", ".mem"};
constexpr std::string_view kCArrayExtensions[] = {".c", ".h"};
// TI-TXT texts are named .txt like any text: they are known by their content alone.
constexpr std::span<const std::string_view> kNoExtensions;

// Each entry gives, in order: format, name, caption, extensions, content test, read, findLines,
// write, layoutProblem and readText. A nullptr marks something the format lacks, which readable()
// and callers test before calling.
constexpr FormatEntry kFormats[] = {
    {FileFormat::kBin, "bin", "BIN", kBinExtensions, nullptr, nullptr, nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t binBase, const FormOptions&) {
       // Only BIN uses binBase; every other writer ignores it and takes what it needs from options
       // instead.
       SaveBinFile(image, fileName, binBase);
     },
     nullptr, nullptr},
    {FileFormat::kHex, "hex", "HEX", kHexExtensions, nullptr, nullptr,
     [](std::span<const std::uint8_t> content, LineFinder& finder) { FindHexLines(AsText(content), finder); },
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveHexFile(image, fileName, options.layout);
     },
     HexLayoutProblem,
     [](const TextSource& text, FirmwareImage& image, std::uint8_t fill, const FormOptions& options) {
       // HEX and S-records are read through readText rather than read, so a large file need not be
       // held whole; the lenient flag selects HexLines::kLenient.
       return ReadHexText(text, image, fill, kTwoHalvesFrom, options.lenientHex ? HexLines::kLenient : HexLines::kAsSpecified);
     }},
    {FileFormat::kSrec, "srec", "S-Record", kSrecExtensions, nullptr, nullptr,
     [](std::span<const std::uint8_t> content, LineFinder& finder) { FindSrecLines(AsText(content), finder); },
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveSrecFile(image, fileName, options.layout);
     },
     SrecLayoutProblem,
     [](const TextSource& text, FirmwareImage& image, std::uint8_t fill, const FormOptions&) {
       return ReadSrecText(text, image, fill);
     }},
    {FileFormat::kElf, "elf", "ELF", kElfExtensions, HasElfMagic,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions&) {
       return ReadElfImage(content, image, fill);
     },
     nullptr, nullptr, nullptr, nullptr},
    {FileFormat::kUf2, "uf2", "UF2", kUf2Extensions, HasUf2Magic,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions& options) {
       return ReadUf2Image(content, image, fill, options.uf2Family);
     },
     nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveUf2File(image, fileName, options.uf2Family);
     },
     nullptr, nullptr},
    {FileFormat::kDfuse, "dfuse", "DfuSe", kDfuseExtensions, HasDfuseSignature,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions& options) {
       return ReadDfuseImage(content, image, fill, options.dfuTarget);
     },
     nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveDfuseFile(image, fileName, options.dfuDevice);
     },
     nullptr, nullptr},
    {FileFormat::kTiTxt, "ti-txt", "TI-TXT", kNoExtensions, StartsLikeTiTxt,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions&) {
       // TI-TXT and Verilog texts are read whole through read, their bytes seen as characters by
       // AsText.
       return ReadTiTxtText(AsText(content), image, fill);
     },
     nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions&) {
       SaveTiTxtFile(image, fileName);
     },
     nullptr, nullptr},
    {FileFormat::kVmem, "vmem", "Verilog", kVmemExtensions, nullptr,
     [](std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions& options) {
       return ReadVmemText(AsText(content), image, fill, options.vmem);
     },
     nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveVmemFile(image, fileName, options.vmem);
     },
     nullptr, nullptr},
    {FileFormat::kCArray, "c-array", "C Array", kCArrayExtensions, nullptr, nullptr, nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions& options) {
       SaveCArrayFile(image, fileName, options.cArray);
     },
     nullptr, nullptr},
    {FileFormat::kHexDump, "hexdump", "Hex Dump", kNoExtensions, nullptr, nullptr, nullptr,
     [](const FirmwareImage& image, const std::string& fileName, std::uint32_t, const FormOptions&) {
       SaveHexDumpFile(image, fileName);
     },
     nullptr, nullptr},
};

}  // namespace

std::span<const FormatEntry> Formats() { return kFormats; }

// FormatOf finds a format at its value's place, and the formats that are read come first.
static_assert(
    [] {
      bool onlyWritten = false;
      for (std::size_t k = 0; k < std::size(kFormats); ++k) {
        // Entry k must hold the format whose enum value is k, so that FormatOf can index the table
        // directly.
        if (static_cast<std::size_t>(kFormats[k].format) != k) return false;
        // Once an entry that cannot be read has been seen, any readable entry after it fails the
        // check, which keeps C array and hex dump last.
        if (onlyWritten && kFormats[k].readable()) return false;
        onlyWritten = !kFormats[k].readable();
      }
      return true;
    }(),
    "the table holds the formats in the order of FileFormat's values, those that are read first");

const FormatEntry& FormatOf(FileFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

const FormatEntry* FormatByExtension(std::string_view fileName) {
  const std::string_view extension = platform::ExtractFileExt(fileName);
  for (const FormatEntry& entry : kFormats) {
    for (const std::string_view known : entry.extensions) {
      // The first entry in table order whose list holds the extension wins. An extension that no
      // list holds, the empty one included, gives nullptr. The result may be a form that is only
      // written, such as C array for ".c".
      if (platform::EqualIgnoringAsciiCase(extension, known)) return &entry;
    }
  }
  return nullptr;
}

const FormatEntry& FormatByContent(std::span<const std::uint8_t> content) {
  for (const FormatEntry& entry : kFormats) {
    // Only ELF, UF2, DfuSe and TI-TXT have a content test, tried in that table order, so content
    // that would pass two tests takes the earlier format.
    if (entry.recognises != nullptr && entry.recognises(content)) return entry;
  }
  // When no test holds, the content falls back to BIN, which takes the bytes as they stand.
  return FormatOf(FileFormat::kBin);
}

std::string ExtensionPatterns(FileFormat format) {
  std::string patterns;
  for (const std::string_view extension : FormatOf(format).extensions) {
    if (!patterns.empty()) patterns += ';';
    // Each extension is upper-cased, prefixed with "*" and joined by ";". S-record gives
    // "*.S19;*.S28;*.S37;*.SREC;*.MOT;*.SX", and a format without extensions gives an empty
    // string.
    patterns += '*' + platform::AsciiUpper(extension);
  }
  return patterns;
}

}  // namespace duomira::image
