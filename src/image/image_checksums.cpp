#include "image/image_checksums.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "image/bin_form.h"
#include "platform/both_cores.h"
#include "platform/sha256.h"

namespace duomira::image {
namespace {

// Feeds `bytes` to zlib's crc32 in pieces its length type can take.
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* bytes, std::uint64_t length) {
  for (std::uint64_t done = 0; done < length;) {
    const auto piece = static_cast<uInt>(std::min<std::uint64_t>(length - done, std::numeric_limits<uInt>::max()));
    crc = static_cast<std::uint32_t>(::crc32(crc, bytes + done, piece));
    done += piece;
  }
  return crc;
}

}  // namespace

// The CRC of `crc`'s bytes followed by `count` fill bytes: the CRC of a block of fill,
// doubled by combination as often as the count's bits ask, so that a gap of gigabytes costs
// a few dozen steps.
std::uint32_t Crc32WithFill(std::uint32_t crc, std::uint8_t fill, std::uint64_t count) {
  // Lengths reach crc32_combine as z_off_t, which has 32 bits on Windows.
  constexpr std::uint64_t kLargestStep = std::uint64_t{1} << 30;
  for (; count > kLargestStep; count -= kLargestStep) crc = Crc32WithFill(crc, fill, kLargestStep);
  if (count == 0) return crc;
  std::uint32_t power = static_cast<std::uint32_t>(::crc32(0, &fill, 1));  // CRC of 2^k fill bytes
  for (std::uint64_t length = 1; count != 0; length *= 2, count >>= 1) {
    if ((count & 1) != 0) crc = static_cast<std::uint32_t>(::crc32_combine(crc, power, static_cast<z_off_t>(length)));
    if (count > 1) power = static_cast<std::uint32_t>(::crc32_combine(power, power, static_cast<z_off_t>(length)));
  }
  return crc;
}

std::uint32_t UpdateCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  // A long span goes half to each core: the CRC of the second half from nothing, combined
  // with the first's. Halves of up to 1 GiB, whose lengths crc32_combine takes everywhere.
  constexpr std::size_t kBothCoresFrom = std::size_t{1} << 20;
  constexpr std::size_t kLargestHalves = std::size_t{2} << 30;
  for (; bytes.size() >= kBothCoresFrom; bytes = bytes.subspan(std::min(bytes.size(), kLargestHalves))) {
    const std::size_t length = std::min(bytes.size(), kLargestHalves);
    const std::size_t half = length / 2;
    std::uint32_t second = 0;
    platform::RunOnBothCores([&] { crc = Crc32(crc, bytes.data(), half); },
                             [&] { second = Crc32(0, bytes.data() + half, length - half); });
    crc = static_cast<std::uint32_t>(::crc32_combine(crc, second, static_cast<z_off_t>(length - half)));
  }
  return Crc32(crc, bytes.data(), bytes.size());
}

std::uint32_t ImageCrc32(const FirmwareImage& image) {
  std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, nullptr, 0));
  WalkBinForm(
      image,
      [&crc](const std::uint8_t* bytes, std::size_t length) {
        crc = UpdateCrc32(crc, {bytes, length});
      },
      [&crc, &image](std::uint64_t count) { crc = Crc32WithFill(crc, image.fill(), count); });
  return crc;
}

Sha256Digest ImageSha256(const FirmwareImage& image) {
  platform::Sha256 sha;
  FillBlocks fills(image.fill());
  const auto update = [&sha](const std::uint8_t* bytes, std::size_t length) { sha.Update({bytes, length}); };
  WalkBinForm(image, update, [&](std::uint64_t count) { fills.Write(count, update); });
  return sha.Finish();
}

}  // namespace duomira::image
