/*
 * Turns a firmware image into UF2 blocks, either in a memory buffer or in a file that is replaced.
 * Both entry points share WriteBlocks. It walks the image's aligned stretches twice: once to count
 * the blocks, because every block carries the total, and again to write them. The image is checked
 * as intact only after all of its bytes were read.
 */
#include "image/uf2_writer.h"

#include <cstring>

#include "image/aligned_stretches.h"
#include "image/uf2_block.h"
#include "platform/block_text_sink.h"
#include "platform/little_endian.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

using platform::StoreLittleEndian32;

// Calls block(address, payload) for each block's 256 bytes.
template <class Block>
void ForEachBlock(const FirmwareImage& image, Block&& block) {
  ForEachAlignedStretch(image, uf2::kWrittenPayload, [&](std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
    // Each stretch is cut into payload-sized pieces at stretch address plus offset; a 512-byte
    // stretch at 0x1000 gives blocks at 0x1000 and 0x1100.
    for (std::size_t k = 0; k < count; k += uf2::kWrittenPayload) {
      block(static_cast<std::uint32_t>(address + k), bytes + k);
    }
  });
}

// Writes the blocks into the sink (whose text is bytes here).
void WriteBlocks(const FirmwareImage& image, std::optional<std::uint32_t> family, platform::TextSink& out) {
  // A family passed in wins over the device's own. With neither, the flags and the family field
  // stay 0.
  if (!family) family = image.device().uf2Family;
  std::uint32_t count = 0;
  // The first pass only counts, since the total must be stored in each block before the first one
  // is written.
  ForEachBlock(image, [&count](std::uint32_t, const std::uint8_t*) { ++count; });
  std::uint32_t number = 0;
  ForEachBlock(image, [&](std::uint32_t address, const std::uint8_t* payload) {
    auto* block = reinterpret_cast<std::uint8_t*>(out.Reserve(uf2::kBlockSize));
    // Zeroing the whole reserved block leaves every byte that no field below sets at 0.
    std::memset(block, 0, uf2::kBlockSize);
    StoreLittleEndian32(block + uf2::kMagicStart0At, uf2::kMagicStart0);
    StoreLittleEndian32(block + uf2::kMagicStart1At, uf2::kMagicStart1);
    StoreLittleEndian32(block + uf2::kFlagsAt, family ? uf2::kFamilyPresent : 0);
    StoreLittleEndian32(block + uf2::kTargetAddressAt, address);
    StoreLittleEndian32(block + uf2::kPayloadSizeAt, uf2::kWrittenPayload);
    // Blocks are numbered 0 to count - 1 in the order they are written.
    StoreLittleEndian32(block + uf2::kBlockNumberAt, number++);
    StoreLittleEndian32(block + uf2::kBlockCountAt, count);
    StoreLittleEndian32(block + uf2::kFamilyAt, family.value_or(0));
    std::memcpy(block + uf2::kDataAt, payload, uf2::kWrittenPayload);
    StoreLittleEndian32(block + uf2::kMagicEndAt, uf2::kMagicEnd);
    out.Commit(reinterpret_cast<char*>(block + uf2::kBlockSize));
  });
  // The check comes after every byte was read, so a mapped file cut short meanwhile throws here
  // rather than passing unnoticed.
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatUf2(const FirmwareImage& image, std::optional<std::uint32_t> family) {
  // Twice the defined bytes plus one block serves only as the starting size of the buffer.
  platform::MemoryTextSink out(static_cast<std::size_t>(image.DefinedByteCount() * 2 + uf2::kBlockSize));
  WriteBlocks(image, family, out);
  return std::move(out).Take();
}

void SaveUf2File(const FirmwareImage& image, const std::string& fileName, std::optional<std::uint32_t> family) {
  platform::ReplaceFileText(fileName, [&](platform::TextSink& out) { WriteBlocks(image, family, out); });
}

}  // namespace duomira::image
