#include "checksum/sha256_calculator.h"

#include <algorithm>
#include <vector>

#include "platform/cancellation.h"
#include "platform/sha256.h"

namespace duomira::checksum {
namespace {

class Sha256Calculator : public ChecksumCalculator {
 public:
  void Update(std::span<const std::uint8_t> bytes) override { sha_.Update(bytes); }

  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override {
    constexpr std::size_t kBlock = 1 << 16;
    if (count == 0) return;
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(count, kBlock));
    if (block_.size() < size || block_.front() != byte) block_.assign(size, byte);
    for (; count != 0;) {
      platform::ThrowIfCancelled();  // a gap of gigabytes takes seconds
      const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, block_.size()));
      sha_.Update({block_.data(), piece});
      count -= piece;
    }
  }

  ChecksumValue Finish() override { return ChecksumValue::Digest(sha_.Finish()); }

 private:
  platform::Sha256 sha_;
  std::vector<std::uint8_t> block_;  // repeated bytes fed from here
};

}  // namespace

std::unique_ptr<ChecksumCalculator> StartSha256() { return std::make_unique<Sha256Calculator>(); }

}  // namespace duomira::checksum
