/*
 * Parses a DfuSe file into a FirmwareImage in a fixed order. CheckSuffix runs first and yields the
 * suffix length, which fixes where the targets end; after it come the prefix signature, version
 * and stated size. TargetReader walks the targets and their elements, checks every size against
 * the bytes, and keeps pointers into the content. The targets chosen by alternate setting are
 * tested for overlap by Collision, and only then are their elements fed to an ImageBuilder, with
 * the suffix supplying the USB ids. Each failure returns a LoadFailure with a reason.
 */
#include "image/dfuse_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "image/dfuse_layout.h"
#include "image/hex_number.h"
#include "image/image_builder.h"
#include "image/image_checksums.h"
#include "platform/little_endian.h"

namespace duomira::image {
namespace {

using platform::LoadLittleEndian16;
using platform::LoadLittleEndian32;

// The bytes point into the content, so they are valid only while it is; end() is 64-bit, so an
// element reaching 0xFFFFFFFF does not wrap.
struct Element {
  std::uint32_t address;
  std::uint32_t size;
  const std::uint8_t* bytes;
  std::uint64_t end() const { return std::uint64_t{address} + size; }
};

// index is the target's position in the file; it names the target in messages and orders a
// colliding pair.
struct Target {
  std::size_t index;
  std::uint8_t alternate;
  std::string name;
  std::vector<Element> elements;
};

std::string Hex(std::uint64_t value) { return "0x" + FormatAddress(static_cast<std::uint32_t>(value)); }

bool HasText(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return at + text.size() <= bytes.size() &&
         std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A target as reasons and notes name it: target 1 (alternate setting 1, "Option Bytes").
std::string TargetText(const Target& target) {
  std::string text = "target " + std::to_string(target.index) + " (alternate setting " + std::to_string(target.alternate);
  if (!target.name.empty()) text += ", \"" + target.name + "\"";
  return text + ")";
}

// The name a target carries, up to its first NUL; bytes that are no printable ASCII become "?".
std::string TargetName(const std::uint8_t* name) {
  std::string text;
  for (std::size_t k = 0; k < dfuse::kNameSize && name[k] != 0; ++k)
    text += name[k] >= 0x20 && name[k] < 0x7F ? char(name[k]) : '?';
  return text;
}

// Why the suffix at the end of the content is no DfuSe suffix with the right CRC, if it is
// not; else its length.
std::variant<std::size_t, std::string> CheckSuffix(std::span<const std::uint8_t> content) {
  // ReadDfuseImage has already ensured there is room for a prefix and a suffix, so this
  // subtraction cannot wrap.
  const std::size_t at = content.size() - dfuse::kSuffixSize;
  if (!HasText(content, at + dfuse::kSuffixSignatureAt, dfuse::kSuffixSignature)) {
    return std::string("the file does not end with a DFU suffix: its last 16 bytes lack the signature \"UFD\"");
  }
  const std::size_t length = content[at + dfuse::kSuffixLengthAt];
  // The length byte may claim a suffix longer than 16 bytes, but never one that reaches into the
  // 11-byte file prefix.
  if (length < dfuse::kSuffixSize || length > content.size() - dfuse::kPrefixSize) {
    return "the DFU suffix gives its length as " + std::to_string(length) + " bytes";
  }
  const std::uint32_t stored = LoadLittleEndian32(content.data() + at + dfuse::kCrcAt);
  // The stored CRC is compared with the complement of UpdateCrc32 over every byte except the last
  // four, which hold the stored CRC itself.
  const std::uint32_t computed = ~UpdateCrc32(0, content.first(content.size() - 4));
  if (stored != computed) return "the DFU suffix's CRC is " + Hex(stored) + ", the file's bytes give " + Hex(computed);
  const std::uint16_t version = LoadLittleEndian16(content.data() + at + dfuse::kDfuVersionAt);
  if (version != dfuse::kDfuseVersion) {
    return "the DFU suffix names DFU version " + Hex(version) + ", not DfuSe's " + Hex(dfuse::kDfuseVersion);
  }
  return length;
}

// Reads the targets between the prefix and `end`, checking every size against the bytes.
class TargetReader {
 public:
  TargetReader(std::span<const std::uint8_t> content, std::size_t end) : content_(content), end_(end) {}

  std::variant<std::vector<Target>, std::string> Read() {
    std::vector<Target> targets;
    std::size_t at = dfuse::kPrefixSize;
    // The target count is a single byte, so a file names at most 255 targets.
    const std::size_t count = content_[dfuse::kTargetCountAt];
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t start = at;
      // Emplacing first lets ReadTarget fill the target in place; on failure the half-filled
      // target is dropped with the vector.
      std::optional<std::string> wrong = ReadTarget(index, at, targets.emplace_back());
      if (wrong) return "target " + std::to_string(index) + " at offset " + Hex(start) + ": " + *wrong;
    }
    if (at != end_) {
      return CountOf(end_ - at, "byte") + " lie between the last of the " + CountOf(count, "target") + " and the suffix";
    }
    return targets;
  }

 private:
  // Reads the target at `at` and moves `at` past it; why it cannot be read, if it cannot.
  std::optional<std::string> ReadTarget(std::size_t index, std::size_t& at, Target& target) {
    // at never exceeds end_, so every check subtracts at from end_ and no size read from the file
    // can overflow a comparison.
    if (end_ - at < dfuse::kTargetPrefixSize) return std::string("its prefix runs past the end of the targets");
    if (!HasText(content_, at, dfuse::kTargetSignature)) return std::string("it does not start with \"Target\"");
    const std::uint8_t* prefix = content_.data() + at;
    target.index = index;
    target.alternate = prefix[dfuse::kAlternateAt];
    // The name is read only when the 32-bit named flag is nonzero; otherwise it stays empty and
    // messages omit it.
    if (LoadLittleEndian32(prefix + dfuse::kNamedAt) != 0) target.name = TargetName(prefix + dfuse::kNameAt);
    const std::uint32_t size = LoadLittleEndian32(prefix + dfuse::kTargetSizeAt);
    const std::uint32_t count = LoadLittleEndian32(prefix + dfuse::kElementCountAt);
    at += dfuse::kTargetPrefixSize;
    const std::size_t first = at;
    for (std::uint32_t element = 0; element < count; ++element) {
      if (end_ - at < dfuse::kElementHeaderSize) {
        return "the header of element " + std::to_string(element) + " runs past the end of the targets";
      }
      const std::uint32_t address = LoadLittleEndian32(content_.data() + at);
      const std::uint32_t bytes = LoadLittleEndian32(content_.data() + at + 4);
      at += dfuse::kElementHeaderSize;
      // Compares against what remains rather than at plus bytes, so a huge size from the file
      // cannot wrap.
      if (end_ - at < bytes) {
        return "the " + CountOf(bytes, "byte") + " of element " + std::to_string(element) + " run past the end of the targets";
      }
      // An element may end exactly at 0xFFFFFFFF, which puts its end at 0x100000000; one byte
      // further fails.
      if (std::uint64_t{address} + bytes > 0x100000000ull) {
        return "the " + CountOf(bytes, "byte") + " of element " + std::to_string(element) + " at " + Hex(address) +
               " run past 0xFFFFFFFF";
      }
      target.elements.push_back({address, bytes, content_.data() + at});
      at += bytes;
    }
    // The stated element size must equal the bytes the elements took, their 8-byte headers
    // included.
    if (at - first != size) {
      return "its prefix gives its elements " + CountOf(size, "byte") + ", they take " + std::to_string(at - first);
    }
    return std::nullopt;
  }

  std::span<const std::uint8_t> content_;
  std::size_t end_;
};

// Addresses from start to end of one target.
struct Stretch {
  std::uint64_t start, end;
  const Target* target;
};

// The first address that two of the targets share and the two, if any. Each target's
// elements are merged first, so that a sweep in address order meets any overlap of two
// targets beside the stretch that reaches furthest.
std::optional<std::string> Collision(const std::vector<const Target*>& targets) {
  std::vector<Stretch> stretches;
  for (const Target* target : targets) {
    std::vector<Stretch> own;
    for (const Element& element : target->elements) {
      if (element.size != 0) own.push_back({element.address, element.end(), target});
    }
    std::sort(own.begin(), own.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    for (const Stretch& stretch : own) {
      // Merges only stretches of the same target that overlap or touch, so any overlap found by
      // the sweep lies between two targets.
      if (!stretches.empty() && stretches.back().target == target && stretch.start <= stretches.back().end) {
        stretches.back().end = std::max(stretches.back().end, stretch.end);
      } else {
        stretches.push_back(stretch);
      }
    }
  }
  std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
  const Stretch* furthest = nullptr;
  for (const Stretch& stretch : stretches) {
    // Starts are sorted, so a stretch that overlaps any earlier one overlaps the furthest-reaching
    // one; e.g. A ending at 0x100 and B starting at 0x80 collide at 0x80.
    if (furthest != nullptr && stretch.start < furthest->end) {
      const Target* one = furthest->target;
      const Target* other = stretch.target;
      if (other->index < one->index) std::swap(one, other);
      return TargetText(*one) + " and " + TargetText(*other) + " both hold " + Hex(stretch.start) + "; read one of them";
    }
    // Keeps the stretch that reaches furthest, since any later overlap must reach into it.
    if (furthest == nullptr || stretch.end > furthest->end) furthest = &stretch;
  }
  return std::nullopt;
}

}  // namespace

bool HasDfuseSignature(std::span<const std::uint8_t> content) { return HasText(content, 0, dfuse::kPrefixSignature); }

ReadResult ReadDfuseImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill,
                          std::optional<std::uint8_t> alternate) {
  // Resetting first leaves an empty DfuSe image behind on any failure.
  image = FirmwareImage(FileFormat::kDfuse, fill);
  // With fewer than 27 bytes there is no room for the 11-byte prefix and the 16-byte suffix;
  // CheckSuffix relies on this check.
  if (content.size() < dfuse::kPrefixSize + dfuse::kSuffixSize) {
    return LoadFailure{std::nullopt,
                       "the file of " + CountOf(content.size(), "byte") + " is too short for a DfuSe prefix and a DFU suffix"};
  }
  const auto suffix = CheckSuffix(content);
  if (const auto* wrong = std::get_if<std::string>(&suffix)) return LoadFailure{std::nullopt, *wrong};
  const std::size_t end = content.size() - std::get<std::size_t>(suffix);
  if (!HasDfuseSignature(content)) return LoadFailure{std::nullopt, "the file does not start with the DfuSe prefix \"DfuSe\""};
  if (content[dfuse::kVersionAt] != dfuse::kVersion) {
    return LoadFailure{std::nullopt, "the DfuSe prefix has version " + std::to_string(content[dfuse::kVersionAt]) + ", not 1"};
  }
  const std::uint32_t imageSize = LoadLittleEndian32(content.data() + dfuse::kImageSizeAt);
  // The stated size must match exactly: a 1000-byte file with a 16-byte suffix must state 984.
  if (imageSize != end) {
    return LoadFailure{std::nullopt, "the DfuSe prefix gives the file without its suffix as " + CountOf(imageSize, "byte") +
                                         ", it is " + std::to_string(end)};
  }
  auto read = TargetReader(content, end).Read();
  if (const auto* wrong = std::get_if<std::string>(&read)) return LoadFailure{std::nullopt, *wrong};
  const std::vector<Target>& targets = std::get<std::vector<Target>>(read);

  std::vector<const Target*> chosen;
  for (const Target& target : targets) {
    if (!alternate || target.alternate == *alternate) chosen.push_back(&target);
  }
  // Asking for an alternate setting that no target has fails, and the reason lists the targets the
  // file does hold.
  if (alternate && chosen.empty()) {
    std::string held;
    for (const Target& target : targets) held += (held.empty() ? "" : ", ") + TargetText(target);
    return LoadFailure{std::nullopt, "no target has alternate setting " + std::to_string(*alternate) + "; the file holds " +
                                         (held.empty() ? std::string("no target") : held)};
  }
  // Overlaps between targets are rejected before any bytes reach the builder.
  if (std::optional<std::string> collision = Collision(chosen)) return LoadFailure{std::nullopt, std::move(*collision)};

  ImageBuilder builder;
  // The alternate setting the image came from, when all its targets share one.
  bool oneAlternate = true;
  // oneAlternate stays true only while each chosen target shares the first one's setting; with
  // nothing chosen the device gets no alternate.
  for (const Target* target : chosen) {
    for (const Element& element : target->elements) builder.Define(element.address, {element.bytes, element.size});
    oneAlternate = oneAlternate && target->alternate == chosen.front()->alternate;
  }
  // The ids are read from the last 16 bytes, whatever length the suffix claims.
  const std::uint8_t* tail = content.data() + content.size() - dfuse::kSuffixSize;
  image = std::move(builder).Build(FileFormat::kDfuse, fill);
  image.SetDevice({std::nullopt,
                   UsbDevice{LoadLittleEndian16(tail + dfuse::kVendorAt), LoadLittleEndian16(tail + dfuse::kProductAt),
                             LoadLittleEndian16(tail + dfuse::kReleaseAt)},
                   oneAlternate && !chosen.empty() ? std::optional(chosen.front()->alternate) : std::nullopt});
  return {};
}

}  // namespace duomira::image
