#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "image/line_finder.h"
#include "image/read_result.h"
#include "image/record_layout.h"
#include "image/text_source.h"

namespace duomira::image {

// One file format: the name the command line knows it by, the name the window shows, the
// extensions that name it, a test of a file's first bytes for files whose extension names
// no format, and how it is read and written. Adding a format means adding its entry.
struct FormatEntry {
  FileFormat format;
  std::string_view name;                         // for --format and --to
  std::string_view caption;                      // the window's format item
  std::span<const std::string_view> extensions;  // with the dot, compared without regard to case
  // True when the content is of this format whatever its name; nullptr: no such test.
  bool (*recognises)(std::span<const std::uint8_t> content);
  // Reads the content into image with the fill for undefined addresses and the options of
  // its form. nullptr for BIN, whose bytes become the image as they stand, placed at the
  // file block's base, for the texts of records, read by readText, and for the forms that
  // are only written.
  ReadResult (*read)(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill, const FormOptions& options);
  // Tells the finder the line of the record that put each of its addresses into the image
  // read from the content; nullptr: the format has no lines.
  void (*findLines)(std::span<const std::uint8_t> content, LineFinder& finder);
  // Writes the image; binBase is where a BIN file starts, options what the form needs
  // beyond the bytes (the record layout of HEX and S-records among them). nullptr: the
  // format is only read.
  void (*write)(const FirmwareImage& image, const std::string& fileName, std::uint32_t binBase, const FormOptions& options);
  // Why the image cannot be written in the layout, if it cannot; nullptr: the format has
  // no layout, so any image can.
  std::optional<std::string> (*layoutProblem)(const FirmwareImage& image, const RecordLayout& layout);
  // Reads a text of records, held in memory or a file read a block at a time (so that a
  // large file is never held whole), as `read` reads other formats; nullptr: the format is
  // read by `read`, or not at all.
  ReadResult (*readText)(const TextSource& text, FirmwareImage& image, std::uint8_t fill, const FormOptions& options);

  // Whether a file of this format can be read (BIN by the loader itself).
  constexpr bool readable() const { return read != nullptr || readText != nullptr || format == FileFormat::kBin; }
};

// Every format, those that are read first, in the order of the window's format items after
// "默认" (by extension); the forms that are only written (C array, hex dump) last.
std::span<const FormatEntry> Formats();

const FormatEntry& FormatOf(FileFormat format);

// The format a file name's extension names (without regard to case), if any; it may be
// one that is only written.
const FormatEntry* FormatByExtension(std::string_view fileName);

// The format of a file whose extension names none: the first whose content test holds,
// else BIN.
const FormatEntry& FormatByContent(std::span<const std::uint8_t> content);

// The extensions of a format as the patterns of a file dialog: "*.S19;*.S28;...".
std::string ExtensionPatterns(FileFormat format);

}  // namespace duomira::image
