#include "checksum/crc_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "checksum/crc_catalogue.h"
#include "image/image_checksums.h"
#include "support/checksum_inputs.h"

namespace duomira::checksum {
namespace {

using test::Joined;

// Every model: the value of an input does not depend on how it is cut into pieces (across
// the 16-byte steps of the main loop and its byte-wise tail), and a run of a repeated byte
// taken as one counts as its bytes would.
TEST(CrcEngineTest, PiecesAndRepeatedRunsGiveTheValueOfTheWholeInput) {
  const std::vector<std::uint8_t> input = test::SecondInput();
  const std::span<const std::uint8_t> head = std::span(input).first(37);
  const std::span<const std::uint8_t> tail = std::span(input).subspan(37, 50);
  for (const CatalogueModel& model : CrcCatalogue()) {
    SCOPED_TRACE(std::string(model.name));
    const CrcEngine engine(model.parameters);
    const std::uint64_t whole = engine.Compute(input);
    for (const std::size_t cut : {0, 1, 7, 15, 16, 17, 100, 1002, 1003}) {
      const std::span<const std::uint8_t> all(input);
      EXPECT_EQ(engine.Finish(engine.Update(engine.Update(engine.Start(), all.first(cut)), all.subspan(cut))), whole) << cut;
    }
    for (const std::uint8_t byte : {0x00, 0xA5, 0xFF}) {
      for (const std::uint64_t count : {0, 1, 2, 3, 15, 16, 17, 255, 1000}) {
        const std::vector<std::uint8_t> run(count, byte);
        const std::uint64_t reg = engine.UpdateRepeated(engine.Update(engine.Start(), head), byte, count);
        EXPECT_EQ(engine.Finish(engine.Update(reg, tail)), engine.Compute(Joined({head, run, tail})))
            << int{byte} << " " << count;
      }
    }
  }
}

// A span long enough to go half to each core gives the value of its bytes taken in pieces
// on one thread: one model of each width and bit order, and zlib's CRC-32.
TEST(CrcEngineTest, ALongSpanSplitOverBothCoresGivesTheValueOfItsPieces) {
  std::vector<std::uint8_t> input((std::size_t{3} << 20) + 5);
  for (std::size_t k = 0; k < input.size(); ++k) input[k] = static_cast<std::uint8_t>((k * 2654435761u) >> 13);
  const auto inPieces = [&input](auto update, auto reg) {
    for (std::size_t at = 0; at < input.size(); at += 4093) {
      reg = update(reg, std::span(input).subspan(at, std::min<std::size_t>(4093, input.size() - at)));
    }
    return reg;
  };
  std::set<std::pair<unsigned, bool>> kinds;
  for (const CatalogueModel& model : CrcCatalogue()) {
    if (!kinds.emplace(model.parameters.width, model.parameters.refin).second) continue;
    SCOPED_TRACE(std::string(model.name));
    const CrcEngine engine(model.parameters);
    const auto update = [&engine](std::uint64_t reg, std::span<const std::uint8_t> bytes) { return engine.Update(reg, bytes); };
    EXPECT_EQ(engine.Compute(input), engine.Finish(inPieces(update, engine.Start())));
  }
  EXPECT_GE(kinds.size(), 6u);
  EXPECT_EQ(image::UpdateCrc32(0, input), inPieces(&image::UpdateCrc32, std::uint32_t{0}));
}

// Runs far too long to write out: the engine's CRC-32/ISO-HDLC agrees with zlib's, which
// combines its own pieces, over gaps of up to 4 GiB.
TEST(CrcEngineTest, RunsOfGigabytesAgreeWithZlib) {
  const CrcEngine engine({32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF});
  const std::vector<std::uint8_t> head = test::BytesOf("firmware");
  for (const std::uint64_t count : {std::uint64_t{1} << 30, (std::uint64_t{5} << 29) + 3, (std::uint64_t{1} << 32) - 1}) {
    const std::uint32_t zlib = image::Crc32WithFill(image::UpdateCrc32(0, head), 0xFF, count);
    EXPECT_EQ(engine.Finish(engine.UpdateRepeated(engine.Update(engine.Start(), head), 0xFF, count)), zlib) << count;
  }
}

}  // namespace
}  // namespace duomira::checksum
