// The readers of Intel HEX and S-records with each pair decoder: every way a record line can
// go wrong reads to the same failure, warnings and image as with the plain decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/hex_pairs.h"
#include "image/hex_reader.h"
#include "image/srec_reader.h"
#include "support/hex_records.h"
#include "support/images.h"
#include "support/srec_records.h"

namespace duomira::image {
namespace {

using namespace std::string_literals;

// A text's reading: its failure, its warnings and the runs of its image.
struct Reading {
  ReadResult result;
  test::Runs runs;

  bool operator==(const Reading& other) const {
    return result.failure() == other.result.failure() && result.warnings() == other.result.warnings() && runs == other.runs;
  }
};

using Reader = ReadResult (*)(std::string_view, FirmwareImage&);

Reading Read(Reader reader, const std::string& text) {
  FirmwareImage image;
  Reading reading{reader(text, image), {}};
  reading.runs = test::RunsOf(image);
  return reading;
}

// Texts of a sound record line between two others, the middle one changed at every place
// to every kind of character that is no digit of the accepted case, or a digit of another
// value, and cut short at every length; then the same line with more after it.
std::vector<std::string> ChangedLines(const std::string& before, const std::string& line, const std::string& after) {
  const std::string others = "G g a f 0 9 F / : @ ` \0 \r \n \t \xB0 \x7F"s;
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < line.size(); ++at) {
    for (std::size_t k = 0; k < others.size(); k += 2) {
      std::string changed = line;
      changed[at] = others[k];
      texts.push_back(before + "\r\n" + changed + "\r\n" + after + "\r\n");
    }
    texts.push_back(before + "\r\n" + line.substr(0, at) + "\r\n" + after + "\r\n");
  }
  for (const std::string& more : {"0"s, "00"s, " "s, "\t"s, "0G"s, "\r"s, "\n\r"s, "\0"s}) {
    texts.push_back(before + "\r\n" + line + more + "\r\n" + after);
    texts.push_back(before + "\r\n" + line + more);
  }
  return texts;
}

void ExpectEveryDecoderReadsAlike(Reader reader, const std::vector<std::string>& texts) {
  const std::span<const PairDecoder> decoders = PairDecoders();
  for (const std::string& text : texts) {
    UsePairDecoder(decoders.front());
    const Reading expected = Read(reader, text);
    for (const PairDecoder& decoder : decoders.subspan(1)) {
      UsePairDecoder(decoder);
      EXPECT_EQ(Read(reader, text), expected) << decoder.name << ": " << text;
    }
  }
  UsePairDecoder(decoders.back());
}

TEST(PairDecodersReadingTest, HexLinesReadAlikeWithEveryDecoder) {
  const std::string record = test::DataRecord(0x1230, test::Sequence(0xF3, 16));
  const Reader strict = [](std::string_view text, FirmwareImage& image) { return ReadHexText(text, image, 0); };
  const Reader lenient = [](std::string_view text, FirmwareImage& image) {
    return ReadHexText(text, image, 0, kTwoHalvesFrom, HexLines::kLenient);
  };
  for (const std::string& line : {record, test::DataRecord(0x10, {1, 2, 3}), test::LinearAddressRecord(0x0800)}) {
    const std::vector<std::string> texts = ChangedLines(record, line, test::kEndRecord);
    ExpectEveryDecoderReadsAlike(strict, texts);
    ExpectEveryDecoderReadsAlike(lenient, texts);
  }
}

TEST(PairDecodersReadingTest, SrecLinesReadAlikeWithEveryDecoder) {
  const std::string record = test::SrecRecord(2, 0x123450, test::Sequence(0xF3, 16));
  const Reader reader = [](std::string_view text, FirmwareImage& image) { return ReadSrecText(text, image, 0); };
  for (const std::string& line : {record, test::SrecRecord(1, 0x10, {1, 2, 3}), test::SrecRecord(5, 2, {})}) {
    ExpectEveryDecoderReadsAlike(reader, ChangedLines(record, line, test::SrecRecord(9, 0, {})));
  }
}

}  // namespace
}  // namespace duomira::image
