#include "transform/image_merge.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "image/image_builder.h"
#include "platform/cancellation.h"

namespace duomira::transform {
namespace {

using image::AddressRun;
using image::FirmwareImage;

std::uint64_t EqualBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  if (std::memcmp(a, b, count) == 0) return count;
  std::uint64_t equal = 0;
  for (std::size_t k = 0; k < count; ++k) equal += a[k] == b[k] ? 1 : 0;
  return equal;
}

// Gathers the overlaps of each pair of inputs, a stretch that continues the pair's last
// one lengthening it.
class OverlapList {
 public:
  explicit OverlapList(std::size_t inputs) : inputs_(inputs), open_(inputs * inputs) {}

  void Add(std::size_t earlier, std::size_t later, std::uint64_t start, std::uint64_t end, std::uint64_t equal) {
    std::optional<Overlap>& open = open_[earlier * inputs_ + later];
    if (open && std::uint64_t{open->range.last} + 1 != start) Close(open);
    if (!open) open = Overlap{{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(start)}, earlier, later};
    open->range.last = static_cast<std::uint32_t>(end - 1);
    open->equal += equal;
    open->conflicting += end - start - equal;
  }

  // Every overlap, ordered by its first address, then by the inputs.
  std::vector<Overlap> Take() && {
    for (std::optional<Overlap>& open : open_) Close(open);
    std::sort(done_.begin(), done_.end(), [](const Overlap& a, const Overlap& b) {
      return std::tie(a.range.first, a.earlier, a.later) < std::tie(b.range.first, b.earlier, b.later);
    });
    return std::move(done_);
  }

 private:
  void Close(std::optional<Overlap>& open) {
    if (open) done_.push_back(*open);
    open.reset();
  }

  std::size_t inputs_;
  std::vector<std::optional<Overlap>> open_;  // by pair
  std::vector<Overlap> done_;
};

// The input whose start address the merged image keeps: the first that has one, whatever
// the policy, as the bootloader that comes first starts the device.
std::optional<std::size_t> KeptStart(std::span<const FirmwareImage* const> inputs) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i]->startAddress()) return i;
  }
  return std::nullopt;
}

}  // namespace

MergeResult MergeImages(std::span<const FirmwareImage* const> inputs, OverlapPolicy policy, std::uint8_t fill) {
  // Between two consecutive run boundaries of any input each input defines every address
  // or none: such a stretch takes the winner's bytes at once and is compared at once.
  std::vector<std::uint64_t> cuts;
  for (const FirmwareImage* input : inputs) {
    for (const AddressRun& run : input->runs()) {
      cuts.push_back(run.start);
      cuts.push_back(run.end());
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  image::ImageBuilder builder;
  OverlapList overlaps(inputs.size());
  std::vector<std::size_t> next(inputs.size(), 0);  // each input's first run not yet passed
  std::vector<std::size_t> covering;
  std::vector<const std::uint8_t*> bytes(inputs.size());
  bool conflict = false;
  for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
    const std::uint64_t start = cuts[c];
    const std::uint64_t end = cuts[c + 1];
    covering.clear();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::vector<AddressRun>& runs = inputs[i]->runs();
      while (next[i] < runs.size() && runs[next[i]].end() <= start) ++next[i];
      if (next[i] < runs.size() && runs[next[i]].start <= start) {
        covering.push_back(i);
        bytes[i] = runs[next[i]].bytes.data() + (start - runs[next[i]].start);
      }
    }
    if (covering.empty()) continue;
    platform::ThrowIfCancelled();
    const auto length = static_cast<std::size_t>(end - start);
    for (std::size_t p = 0; p < covering.size(); ++p) {
      for (std::size_t q = p + 1; q < covering.size(); ++q) {
        const std::uint64_t equal = EqualBytes(bytes[covering[p]], bytes[covering[q]], length);
        conflict = conflict || equal != length;
        overlaps.Add(covering[p], covering[q], start, end, equal);
      }
    }
    const std::size_t winner = policy == OverlapPolicy::kEarlier ? covering.front() : covering.back();
    builder.Define(static_cast<std::uint32_t>(start), {bytes[winner], length});
  }

  MergeResult result;
  result.overlaps = std::move(overlaps).Take();
  for (const FirmwareImage* input : inputs) input->EnsureIntact();
  const std::optional<std::size_t> kept = KeptStart(inputs);
  if (kept) {
    const std::uint32_t keptAddress = *inputs[*kept]->startAddress();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const std::optional<std::uint32_t> other = inputs[i]->startAddress();
      if (other && *other != keptAddress) result.startDisagreements.push_back({*kept, i, keptAddress, *other});
    }
  }
  if (conflict && policy == OverlapPolicy::kEqual) return result;

  const FirmwareImage* first = inputs.empty() ? nullptr : inputs.front();
  FirmwareImage merged = std::move(builder).Build(first != nullptr ? first->format() : image::FileFormat::kHex, fill);
  if (first != nullptr) merged.SetBinBase(first->base());
  if (kept) merged.SetStartAddress(inputs[*kept]->startAddress());
  result.image = std::move(merged);
  return result;
}

}  // namespace duomira::transform
