#include "packer/lzhuf_encoder.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "package/lzhuf_format.h"
#include "package/lzhuf_tree.h"
#include "packer/match_finder.h"
#include "platform/little_endian.h"

namespace duomira::packer {

using namespace package;

namespace {

// Nobody reads the head; it names the coding for whoever looks at the file.
constexpr std::array<std::uint8_t, kHeadSize> kHead = {'D', 'u', 'o', 'm', 'i', 'r', 'a', 'L', 'Z', 'H'};

// Most significant bit first; the last byte is padded with zero bits.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void PutBit(int bit) {
    pending_ = static_cast<std::uint8_t>(pending_ << 1 | bit);
    if (++filled_ == 8) {
      out_.push_back(pending_);
      pending_ = 0;
      filled_ = 0;
    }
  }
  void PutBits(unsigned bits, int count) {
    for (int k = count - 1; k >= 0; --k) PutBit(static_cast<int>(bits >> k & 1));
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_ << (8 - filled_)));
    pending_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint8_t pending_ = 0;
  int filled_ = 0;
};

// The code of an upper distance value is the first lookup index that decodes to it,
// shorn of the bits that follow the code.
constexpr std::array<std::uint8_t, kDistanceUpperValues> BuildDistanceCodes() {
  std::array<std::uint8_t, kDistanceUpperValues> codes{};
  for (int x = 255; x >= 0; --x) {
    const int upper = kDistanceTables.DistanceHigh[x];
    codes[upper] = static_cast<std::uint8_t>(x >> (8 - kDistanceTables.DistanceLength[x]));
  }
  return codes;
}

constexpr std::array<std::uint8_t, kDistanceUpperValues> kDistanceCodes = BuildDistanceCodes();

// The path from the root to the symbol's leaf, then the same count as the decoder makes.
void EncodeSymbol(LzhufTree& tree, BitWriter& bits, int symbol) {
  std::array<std::uint8_t, NodeCount> path;
  int depth = 0;
  for (int c = tree.Parent[symbol + NodeCount]; c != RootNode; c = tree.Parent[c]) {
    path[depth++] = c == tree.Child[tree.Parent[c]] ? 0 : 1;
  }
  while (depth > 0) bits.PutBit(path[--depth]);
  UpdateTree(tree, symbol);
}

void EncodeDistance(BitWriter& bits, int distance) {
  const int upper = distance >> kDistanceLowBits;
  bits.PutBits(kDistanceCodes[upper], DistanceCodeLength(upper));
  bits.PutBits(static_cast<unsigned>(distance), kDistanceLowBits);
}

}  // namespace

std::vector<std::uint8_t> LzhufEncode(std::span<const std::uint8_t> plain) {
  if (plain.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("entry too large to pack");
  std::vector<std::uint8_t> entry(kHead.begin(), kHead.end());
  entry.resize(kHeadSize + kPlainLengthSize);
  platform::StoreLittleEndian32(entry.data() + kHeadSize, static_cast<std::uint32_t>(plain.size()));
  if (plain.empty()) return entry;

  LzhufTree tree;
  InitTree(tree);
  MatchFinder matches(plain);
  BitWriter bits(entry);
  for (std::size_t position = 0; position < plain.size();) {
    const MatchFinder::Match match = matches.LongestMatchAt(position);
    if (match.length == 0) {
      EncodeSymbol(tree, bits, plain[position]);
      position += 1;
    } else {
      EncodeSymbol(tree, bits, MatchSymbol(match.length));
      EncodeDistance(bits, match.distance);
      position += static_cast<std::size_t>(match.length);
    }
  }
  bits.Flush();
  return entry;
}

}  // namespace duomira::packer
