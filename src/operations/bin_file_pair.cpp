/*
 * Decides whether two BIN inputs may be compared straight from their files and, if so, owns both
 * open files. Loader gives each input a load that maps its file, and Reader gives a comparison
 * read that fills blocks from both files at the same offset. The lambdas keep raw pointers to the
 * files and to the pair, so the pair must outlive them.
 */
#include "operations/bin_file_pair.h"

#include <cstdint>

#include "platform/page_memory.h"
#include "platform/platform_error.h"
#include "platform/stream_input.h"

namespace duomira::operations {
namespace {

bool LoadAlike(const image::FileBlock& block1, const image::FileBlock& block2) {
  // BIN reads none of the form options.
  return block1.format == block2.format && block1.fillText == block2.fillText && block1.baseText == block2.baseText &&
         block1.strict == block2.strict;
}

bool PlainBin(const InputBlock& input) {
  // A block with range texts, or whose file is a stream, does not qualify.
  return ReadsBin(input.file) && input.ranges == transform::RangeTexts{} && !platform::IsStreamInput(input.file.fileName);
}

// Fills `length` bytes from `offset` on; a file cut short since it was mapped fails the
// comparison as the mapping would have.
void ReadExactly(const platform::RegularFile& file, std::uint64_t offset, std::size_t length, std::uint8_t* into) {
  // A short read throws StreamReadError.
  if (file.ReadAt(offset, into, length) != length) throw platform::PlatformError::StreamReadError();
}

}  // namespace

std::optional<BinFilePair> BinFilePair::Open(const InputBlock& input1, const InputBlock& input2) {
  // Nothing is opened unless both blocks qualify and load alike.
  if (!PlainBin(input1) || !PlainBin(input2) || !LoadAlike(input1.file, input2.file)) return std::nullopt;
  try {
    auto file1 = std::make_unique<platform::RegularFile>(input1.file.fileName);
    auto file2 = std::make_unique<platform::RegularFile>(input2.file.fileName);
    // Smaller files are mapped by any load, and their few pages cost little.
    if (file1->Size() < platform::kHugePagesFrom || file2->Size() < platform::kHugePagesFrom) return std::nullopt;
    return BinFilePair(std::move(file1), std::move(file2));
  } catch (const platform::PlatformError&) {
    // An open that fails yields nullopt, leaving the usual load to report the error.
    return std::nullopt;
  }
}

FileLoader BinFilePair::Loader(bool first) const {
  const platform::RegularFile* file = first ? file1_.get() : file2_.get();
  return [file](const image::FileBlock& block, platform::MessageSink& sink) -> std::optional<image::LoadedImage> {
    const std::uint64_t size = file->Size();
    std::optional<platform::FileMapping> mapping;
    // A mapping is tried only for a non-empty size that fits size_t. When there is none, the file
    // loads through LoadImageFile instead.
    if (size > 0 && size <= SIZE_MAX) mapping = file->Map(static_cast<std::size_t>(size));
    if (!mapping) return image::LoadImageFile(block, sink);
    return image::LoadImageContent(block, platform::ByteBuffer(std::move(*mapping)), sink);
  };
}

compare::ReadBothImages BinFilePair::Reader(const image::FirmwareImage& image1, const image::FirmwareImage& image2) const {
  // The reader needs both images to be BIN, to map their files, to be non-empty and to start at
  // the same address; otherwise it returns an empty ReadBothImages.
  if (image1.format() != image::FileFormat::kBin || image2.format() != image::FileFormat::kBin || !image1.MapsFile() ||
      !image2.MapsFile() || image1.empty() || image2.empty() || image1.range()->first != image2.range()->first) {
    return {};
  }
  const std::uint32_t base = image1.range()->first;
  return [this, base](std::uint32_t address, std::size_t length, std::uint8_t* into1, std::uint8_t* into2) {
    // The address minus the base is the file offset: with base 0x8000000, address 0x8000100 reads
    // from offset 0x100 of each file.
    ReadExactly(*file1_, address - base, length, into1);
    ReadExactly(*file2_, address - base, length, into2);
  };
}

}  // namespace duomira::operations
