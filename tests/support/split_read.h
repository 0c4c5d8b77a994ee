#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "image/firmware_image.h"
#include "image/read_result.h"
#include "image/text_source.h"
#include "platform/regular_file.h"
#include "support/images.h"
#include "support/temp_dir.h"

namespace duomira::test {

// A text of records and what reading it line by line gives.
struct SplitReadCase {
  const char* name;
  std::string text;
  std::optional<image::LoadFailure> failure;
  std::vector<image::LoadWarning> warnings;
};

// Reads `text` with read(source, image, twoHalvesFrom) as held in memory and as a file read
// a block at a time: both give the same failure, warnings, image and start address. Returns
// the outcome of reading it from memory.
template <class Read>
image::ReadResult ExpectFileReadsAsText(const std::string& text, image::FirmwareImage& image, std::size_t twoHalvesFrom,
                                        const Read& read, const std::string& name) {
  const image::ReadResult fromText = read(image::TextSource(text), image, twoHalvesFrom);
  const TempDir dir;
  const platform::RegularFile file(dir.Write("records.txt", text));
  image::FirmwareImage fromFileImage;
  const image::ReadResult fromFile = read(image::TextSource(file, text.size()), fromFileImage, twoHalvesFrom);
  EXPECT_EQ(fromFile.failure(), fromText.failure()) << name;
  EXPECT_EQ(fromFile.warnings(), fromText.warnings()) << name;
  EXPECT_EQ(RunsOf(fromFileImage), RunsOf(image)) << name;
  EXPECT_EQ(fromFileImage.startAddress(), image.startAddress()) << name;
  return fromText;
}

// Reads the case's text line by line and in two halves however short it is, with
// read(source, image, twoHalvesFrom), from memory and from a file: line by line gives the
// case's failure and warnings, and the halves give the same failure, warnings, image and
// start address.
template <class Read>
void ExpectSplitReadsAsLineByLine(const SplitReadCase& c, const Read& read) {
  image::FirmwareImage split;
  image::FirmwareImage byLine;
  const image::ReadResult splitRead = ExpectFileReadsAsText(c.text, split, 0, read, c.name);
  const image::ReadResult lineRead = ExpectFileReadsAsText(c.text, byLine, std::numeric_limits<std::size_t>::max(), read, c.name);
  EXPECT_EQ(lineRead.failure(), c.failure) << c.name;
  EXPECT_EQ(lineRead.warnings(), c.warnings) << c.name;
  EXPECT_EQ(splitRead.failure(), lineRead.failure()) << c.name;
  EXPECT_EQ(splitRead.warnings(), lineRead.warnings()) << c.name;
  EXPECT_EQ(RunsOf(split), RunsOf(byLine)) << c.name;
  EXPECT_EQ(split.startAddress(), byLine.startAddress()) << c.name;
}

}  // namespace duomira::test
