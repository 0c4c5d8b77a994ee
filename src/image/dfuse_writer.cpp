/*
 * Writes a firmware image as a DfuSe file, either into a memory buffer sized ahead or through a
 * file replace, both by way of the one WriteFile. WriteFile emits, in order, the prefix, one
 * target prefix, an element header plus bytes per run, and the suffix up to its CRC field.
 * CrcWriter sits between WriteFile and the sink so the CRC covers exactly those bytes. The CRC
 * itself then goes straight to the sink, and the image is checked last.
 */
#include "image/dfuse_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "image/dfuse_layout.h"
#include "image/image_checksums.h"
#include "platform/block_text_sink.h"
#include "platform/little_endian.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

using platform::StoreLittleEndian16;
using platform::StoreLittleEndian32;

// Hands bytes on to a sink and keeps the CRC of all of them.
class CrcWriter {
 public:
  explicit CrcWriter(platform::TextSink& out) : out_(out) {}

  // A piece at a time, so that the sink never holds a large run whole.
  void Write(std::span<const std::uint8_t> bytes) {
    // Cuts the span into 64 KiB pieces. For example, 150000 bytes go out as 65536, 65536 and
    // 18928.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    for (std::size_t done = 0; done < bytes.size(); done += kPiece) {
      const std::span<const std::uint8_t> piece = bytes.subspan(done, std::min(kPiece, bytes.size() - done));
      // The CRC is updated over each piece before the piece is written, so the running value
      // always matches what the sink received.
      crc_ = UpdateCrc32(crc_, piece);
      out_.Write({reinterpret_cast<const char*>(piece.data()), piece.size()});
    }
  }
  // The CRC a DFU suffix stores: without zlib's final inversion.
  std::uint32_t SuffixCrc() const { return ~crc_; }

 private:
  platform::TextSink& out_;
  std::uint32_t crc_ = 0;
};

// The element bytes of the file: every run's bytes plus one element header per run. For example,
// runs of 100 and 20 bytes give 120 + 2 * kElementHeaderSize.
std::uint64_t ElementsSize(const FirmwareImage& image) {
  return image.DefinedByteCount() + image.runs().size() * dfuse::kElementHeaderSize;
}

void WriteFile(const FirmwareImage& image, std::optional<UsbIds> device, platform::TextSink& out) {
  CrcWriter writer(out);
  const std::uint64_t elements = ElementsSize(image);

  std::array<std::uint8_t, dfuse::kPrefixSize> prefix{};
  std::memcpy(prefix.data(), dfuse::kPrefixSignature.data(), dfuse::kPrefixSignature.size());
  prefix[dfuse::kVersionAt] = dfuse::kVersion;
  // The image size counts the prefix, the target prefix and the elements, but not the suffix.
  StoreLittleEndian32(prefix.data() + dfuse::kImageSizeAt,
                      static_cast<std::uint32_t>(dfuse::kPrefixSize + dfuse::kTargetPrefixSize + elements));
  // Every run goes into this single target.
  prefix[dfuse::kTargetCountAt] = 1;
  writer.Write(prefix);

  std::array<std::uint8_t, dfuse::kTargetPrefixSize> target{};
  std::memcpy(target.data(), dfuse::kTargetSignature.data(), dfuse::kTargetSignature.size());
  // The alternate setting is taken from the image, or 0 when the image kept none.
  target[dfuse::kAlternateAt] = image.device().dfuAlternate.value_or(0);
  StoreLittleEndian32(target.data() + dfuse::kTargetSizeAt, static_cast<std::uint32_t>(elements));
  StoreLittleEndian32(target.data() + dfuse::kElementCountAt, static_cast<std::uint32_t>(image.runs().size()));
  writer.Write(target);

  for (const AddressRun& run : image.runs()) {
    std::array<std::uint8_t, dfuse::kElementHeaderSize> header{};
    StoreLittleEndian32(header.data(), run.start);
    StoreLittleEndian32(header.data() + 4, static_cast<std::uint32_t>(run.bytes.size()));
    writer.Write(header);
    writer.Write(run.bytes);
  }

  const std::optional<UsbDevice>& kept = image.device().dfuDevice;
  const UsbIds ids = device ? *device
                     : kept ? UsbIds{kept->vendor, kept->product}
                            : UsbIds{dfuse::kDefaultVendor, dfuse::kDefaultProduct};
  std::array<std::uint8_t, dfuse::kSuffixSize> suffix{};
  StoreLittleEndian16(suffix.data() + dfuse::kReleaseAt, kept ? kept->release : dfuse::kAnyRelease);
  StoreLittleEndian16(suffix.data() + dfuse::kProductAt, ids.product);
  StoreLittleEndian16(suffix.data() + dfuse::kVendorAt, ids.vendor);
  StoreLittleEndian16(suffix.data() + dfuse::kDfuVersionAt, dfuse::kDfuseVersion);
  std::memcpy(suffix.data() + dfuse::kSuffixSignatureAt, dfuse::kSuffixSignature.data(), dfuse::kSuffixSignature.size());
  suffix[dfuse::kSuffixLengthAt] = dfuse::kSuffixSize;
  // Only the suffix bytes before the CRC field pass through the writer, so the CRC covers every
  // byte of the file before itself.
  writer.Write(std::span(suffix).first(dfuse::kCrcAt));
  std::array<std::uint8_t, 4> crc{};
  StoreLittleEndian32(crc.data(), writer.SuffixCrc());
  // Goes to the sink directly, so the CRC bytes are not fed into their own CRC.
  out.Write({reinterpret_cast<const char*>(crc.data()), crc.size()});
  // Checked after every byte of the image was read, so a mapped file cut short during the write is
  // caught.
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatDfuse(const FirmwareImage& image, std::optional<UsbIds> device) {
  // The sink is sized from the same parts that WriteFile emits.
  platform::MemoryTextSink out(
      static_cast<std::size_t>(dfuse::kPrefixSize + dfuse::kTargetPrefixSize + ElementsSize(image) + dfuse::kSuffixSize));
  WriteFile(image, device, out);
  return std::move(out).Take();
}

void SaveDfuseFile(const FirmwareImage& image, const std::string& fileName, std::optional<UsbIds> device) {
  // WriteFile streams into the sink that ReplaceFileText provides; nothing is buffered whole here.
  platform::ReplaceFileText(fileName, [&](platform::TextSink& out) { WriteFile(image, device, out); });
}

}  // namespace duomira::image
