/*
 * Loads a UF2 file into an image in two passes over its 512-byte blocks. The first pass checks
 * each block's magic numbers, payload size and address range, then hands the block to the
 * FamilyBlocks of its family ID (or of the blocks without one), which checks that numbers run from
 * 0 to count - 1 and tallies flash and file-container blocks. Once every sequence is found
 * complete, ChooseFamily picks the family to read, and the second pass rereads the headers and
 * defines only that family's flash payloads through an ImageBuilder. Every failure returns before
 * a byte is defined.
 */
#include "image/uf2_reader.h"

#include <string>
#include <variant>
#include <vector>

#include "image/hex_number.h"
#include "image/image_builder.h"
#include "image/uf2_block.h"
#include "image/uf2_families.h"
#include "platform/little_endian.h"

namespace duomira::image {
namespace {

using platform::LoadLittleEndian32;

// A block's header fields, decoded; payload points into the file's content, which must outlive the
// block.
struct Block {
  std::uint32_t flags, target, payloadSize, number, count;
  std::optional<std::uint32_t> family;
  const std::uint8_t* payload;

  // Either flag alone keeps a block out of the flash.
  bool ForFlash() const { return (flags & (uf2::kNotMainFlash | uf2::kFileContainer)) == 0; }
};

Block ReadBlock(const std::uint8_t* at) {
  const std::uint32_t flags = LoadLittleEndian32(at + uf2::kFlagsAt);
  std::optional<std::uint32_t> family;
  // Without the family flag the family stays nullopt whatever the field holds, so all such blocks
  // fall into one group.
  if ((flags & uf2::kFamilyPresent) != 0) family = LoadLittleEndian32(at + uf2::kFamilyAt);
  return {flags,
          LoadLittleEndian32(at + uf2::kTargetAddressAt),
          LoadLittleEndian32(at + uf2::kPayloadSizeAt),
          LoadLittleEndian32(at + uf2::kBlockNumberAt),
          LoadLittleEndian32(at + uf2::kBlockCountAt),
          family,
          at + uf2::kDataAt};
}

std::string Hex(std::uint32_t value) { return "0x" + FormatAddress(value); }

// Block 3 names the offset 3 * 512 = 1536.
std::string BlockPlace(std::size_t index) {
  return "block " + std::to_string(index) + " at offset " + Hex(static_cast<std::uint32_t>(index * uf2::kBlockSize));
}

// Whose blocks they are, as reasons name them.
std::string Owner(const std::optional<std::uint32_t>& family) {
  return family ? "family " + Uf2FamilyText(*family) : std::string("the blocks without a family ID");
}

// Why a block cannot be read, if it cannot.
std::optional<std::string> CheckBlock(const std::uint8_t* at, const Block& block) {
  const auto magic = [at](std::size_t field, std::uint32_t expected, const char* which) -> std::optional<std::string> {
    const std::uint32_t value = LoadLittleEndian32(at + field);
    if (value == expected) return std::nullopt;
    return std::string("its ") + which + " magic number is " + Hex(value) + ", not " + Hex(expected);
  };
  if (auto wrong = magic(uf2::kMagicStart0At, uf2::kMagicStart0, "first")) return wrong;
  if (auto wrong = magic(uf2::kMagicStart1At, uf2::kMagicStart1, "second")) return wrong;
  if (auto wrong = magic(uf2::kMagicEndAt, uf2::kMagicEnd, "closing")) return wrong;
  if (block.payloadSize > uf2::kMaxPayload) {
    return "its payload of " + CountOf(block.payloadSize, "byte") + " is more than the " + std::to_string(uf2::kMaxPayload) +
           " a block holds";
  }
  // Summed in 64 bits so it cannot wrap: target 0xFFFFFF80 with 256 bytes ends at 0x100000080 and
  // fails. Blocks not for the flash are never defined, so their range is not checked.
  if (block.ForFlash() && std::uint64_t{block.target} + block.payloadSize > 0x100000000ull) {
    return "its " + CountOf(block.payloadSize, "byte") + " at " + Hex(block.target) + " run past 0xFFFFFFFF";
  }
  return std::nullopt;
}

// The blocks of one family (or of none): numbered 0 to count - 1 in order, all with the same
// count, where a new sequence may start once one is complete.
class FamilyBlocks {
 public:
  explicit FamilyBlocks(std::optional<std::uint32_t> family) : family_(family) {}

  const std::optional<std::uint32_t>& family() const { return family_; }
  std::uint64_t flashBlocks() const { return flash_; }
  std::uint64_t fileBlocks() const { return fileBlocks_; }

  // Takes the next block of the family; why its numbering is wrong, if it is.
  std::optional<std::string> Take(const Block& block) {
    // Since number < count, this check also keeps number + 1 within 32 bits further down.
    if (block.number >= block.count) {
      return "its number " + std::to_string(block.number) + " is not below its count of " + std::to_string(block.count);
    }
    // Outside a sequence only number 0 may come, and its count fixes the count for the rest of
    // that sequence.
    if (!next_) {
      if (block.number != 0) {
        return "it is number " + std::to_string(block.number) + " of " + Owner(family_) + ", whose blocks start at 0";
      }
      count_ = block.count;
    } else if (block.number != *next_ || block.count != count_) {
      return "it is number " + std::to_string(block.number) + " of " + std::to_string(block.count) + " of " + Owner(family_) +
             ", where number " + std::to_string(*next_) + " of " + std::to_string(count_) + " was due";
    }
    // Count 3: numbers 0, 1 and 2 leave next_ at 1, then 2, then reset it at 3, so the family may
    // start a new sequence at 0 with any count.
    next_ = block.number + 1;
    if (*next_ == count_) next_.reset();
    if (block.ForFlash()) ++flash_;
    if ((block.flags & uf2::kFileContainer) != 0) ++fileBlocks_;
    return std::nullopt;
  }

  // Why the file may not end here, if it may not.
  std::optional<std::string> AtEnd() const {
    if (!next_) return std::nullopt;
    return "the file ends before block " + std::to_string(*next_) + " of " + std::to_string(count_) + " of " + Owner(family_) +
           ": " + CountOf(count_ - *next_, "block") + " missing";
  }

 private:
  std::optional<std::uint32_t> family_;
  std::optional<std::uint32_t> next_;  // the number due, inside a sequence
  std::uint32_t count_ = 0;
  std::uint64_t flash_ = 0;
  std::uint64_t fileBlocks_ = 0;  // of a file container
};

// Families keep the order they were first met in, which Listed shows; the returned reference holds
// only until the next emplace_back may move the vector.
FamilyBlocks& BlocksOf(std::vector<FamilyBlocks>& families, const std::optional<std::uint32_t>& family) {
  for (FamilyBlocks& blocks : families) {
    if (blocks.family() == family) return blocks;
  }
  return families.emplace_back(family);
}

std::string Listed(const std::vector<const FamilyBlocks*>& families) {
  std::string list;
  for (const FamilyBlocks* blocks : families) {
    if (!list.empty()) list += ", ";
    list += blocks->family() ? Uf2FamilyText(*blocks->family()) : std::string("blocks without a family ID");
  }
  return list;
}

// The family the image takes: the one asked for, else the only one with blocks for the
// flash; nullptr when the file holds none for the flash. Fails when the family asked for has
// no such blocks or none was asked for among several.
std::variant<const FamilyBlocks*, LoadFailure> ChooseFamily(const std::vector<FamilyBlocks>& families,
                                                            const std::optional<std::uint32_t>& asked) {
  // Pointers into families, which must outlive the result; a family with only non-flash blocks
  // counts here as absent.
  std::vector<const FamilyBlocks*> withFlash;
  for (const FamilyBlocks& blocks : families) {
    if (blocks.flashBlocks() != 0) withFlash.push_back(&blocks);
  }
  if (asked) {
    for (const FamilyBlocks* blocks : withFlash) {
      if (blocks->family() == asked) return blocks;
    }
    return LoadFailure{std::nullopt, "the file holds no blocks of family " + Uf2FamilyText(*asked) + " for the flash; it holds " +
                                         (withFlash.empty() ? std::string("none") : Listed(withFlash))};
  }
  if (withFlash.size() > 1) {
    return LoadFailure{std::nullopt, "the file holds blocks of " + std::to_string(withFlash.size()) +
                                         " families for the flash: " + Listed(withFlash) + "; name the family to read"};
  }
  // No family with flash blocks is not a failure: the caller builds an empty image and warns.
  return withFlash.empty() ? nullptr : withFlash.front();
}

}  // namespace

// Only the first block's two leading magic numbers are looked at; the content's size and the other
// fields are left to ReadUf2Image.
bool HasUf2Magic(std::span<const std::uint8_t> content) {
  return content.size() >= 8 && LoadLittleEndian32(content.data() + uf2::kMagicStart0At) == uf2::kMagicStart0 &&
         LoadLittleEndian32(content.data() + uf2::kMagicStart1At) == uf2::kMagicStart1;
}

ReadResult ReadUf2Image(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill,
                        std::optional<std::uint32_t> family) {
  // Reset first, so every early return leaves an empty UF2 image with the given fill.
  image = FirmwareImage(FileFormat::kUf2, fill);
  ReadResult result;
  // What an image without bytes is written as, and what a file cut short to nothing is.
  if (content.empty()) result.Warn({std::nullopt, "the file holds no UF2 block"});
  // Empty content goes on with no blocks: without an asked family it yields an empty image, and
  // with one ChooseFamily fails because no family has flash blocks.
  const std::size_t blockCount = content.size() / uf2::kBlockSize;
  // A 1300-byte file has 2 whole blocks and 276 bytes of block 2 at offset 1024, and fails.
  if (content.size() % uf2::kBlockSize != 0) {
    return LoadFailure{std::nullopt, BlockPlace(blockCount) + ": only " + CountOf(content.size() % uf2::kBlockSize, "byte") +
                                         " of its " + std::to_string(uf2::kBlockSize) + " are in the file"};
  }

  // First every block and the numbering of every family, then the bytes of the family read.
  std::vector<FamilyBlocks> families;
  for (std::size_t index = 0; index < blockCount; ++index) {
    const std::uint8_t* at = content.data() + index * uf2::kBlockSize;
    const Block block = ReadBlock(at);
    std::optional<std::string> wrong = CheckBlock(at, block);
    if (!wrong) wrong = BlocksOf(families, block.family).Take(block);
    if (wrong) return LoadFailure{std::nullopt, BlockPlace(index) + ": " + *wrong};
  }
  for (const FamilyBlocks& blocks : families) {
    if (std::optional<std::string> wrong = blocks.AtEnd()) return LoadFailure{std::nullopt, std::move(*wrong)};
  }
  const auto chosen = ChooseFamily(families, family);
  if (const auto* failure = std::get_if<LoadFailure>(&chosen)) return *failure;
  const FamilyBlocks* read = std::get<const FamilyBlocks*>(chosen);

  ImageBuilder builder;
  if (read != nullptr) {
    // Headers are reread rather than kept from the first pass; payload sizes were checked there,
    // so each span stays inside its block.
    for (std::size_t index = 0; index < blockCount; ++index) {
      const Block block = ReadBlock(content.data() + index * uf2::kBlockSize);
      if (block.family == read->family() && block.ForFlash()) builder.Define(block.target, {block.payload, block.payloadSize});
    }
  }
  // read is null with blocks present only when every block is kept out of the flash;
  // file-container blocks of other families are not counted in the second warning.
  if (read == nullptr && blockCount != 0) {
    result.Warn({std::nullopt, "the file holds no block for the flash: its " + CountOf(blockCount, "block") +
                                   " are marked not for the main flash (flag 0x1) or parts of a file container (flag 0x1000)"});
  } else if (read != nullptr && read->fileBlocks() != 0) {
    result.Warn({std::nullopt, "passed over the blocks of a file container (flag 0x1000), which hold no flash contents, of " +
                                   Owner(read->family()) + ": " + CountOf(read->fileBlocks(), "block")});
  }
  image = std::move(builder).Build(FileFormat::kUf2, fill);
  // The device takes the read family, which is nullopt for the group without a family ID.
  if (read != nullptr) image.SetDevice({read->family(), std::nullopt, std::nullopt});
  return result;
}

}  // namespace duomira::image
