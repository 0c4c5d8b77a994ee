#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "image/firmware_image.h"
#include "image/read_result.h"
#include "support/images.h"

namespace duomira::test {

// A text of records and what reading it line by line gives.
struct SplitReadCase {
  const char* name;
  std::string text;
  std::optional<image::LoadFailure> failure;
  std::vector<image::LoadWarning> warnings;
};

// Reads the case's text line by line and in two halves however short it is, with
// read(text, image, twoHalvesFrom): line by line gives the case's failure and warnings, and
// the halves give the same failure, warnings, image and start address.
template <class Read>
void ExpectSplitReadsAsLineByLine(const SplitReadCase& c, const Read& read) {
  image::FirmwareImage split;
  image::FirmwareImage byLine;
  const image::ReadResult splitRead = read(c.text, split, 0);
  const image::ReadResult lineRead = read(c.text, byLine, std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(lineRead.failure(), c.failure) << c.name;
  EXPECT_EQ(lineRead.warnings(), c.warnings) << c.name;
  EXPECT_EQ(splitRead.failure(), lineRead.failure()) << c.name;
  EXPECT_EQ(splitRead.warnings(), lineRead.warnings()) << c.name;
  EXPECT_EQ(RunsOf(split), RunsOf(byLine)) << c.name;
  EXPECT_EQ(split.startAddress(), byLine.startAddress()) << c.name;
}

}  // namespace duomira::test
