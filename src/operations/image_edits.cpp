/*
 * Writes fields into a firmware image: each edit (checksum, number, image fact or text) is turned
 * by a MakeField overload into bytes, a description and a byte order, then checked against the
 * bytes the image already defines and patched in. EditImage makes the edits in sequence, each
 * MakeField seeing the image as the earlier ones patched it, and stops at the first failure with
 * an error text and no image. OverwriteRules decides when defined bytes may be replaced: always
 * when forced, else only where they already equal the new bytes or the placeholder laid out for
 * the field.
 */
#include "operations/image_edits.h"

#include "checksum/image_checksum.h"
#include "checksum/image_field.h"
#include "image/bin_form.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_patch.h"

namespace duomira::operations {
namespace {

using checksum::ByteOrder;

// Joins each byte's two-character pair from kUpperHexPairs with single spaces; an empty span gives
// an empty string.
std::string BytesText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += (text.empty() ? "" : " ") + std::string(image::kUpperHexPairs[byte].data(), 2);
  return text;
}

std::string FieldText(std::uint32_t address, std::size_t size) {
  return "the " + std::to_string(size) + "-byte field at 0x" + image::FormatAddress(address);
}

// The bytes a field of `size` bytes in `order` holds when it holds the placeholder; nullopt
// when the placeholder cannot fill such a field.
std::optional<std::vector<std::uint8_t>> PlaceholderBytes(const std::vector<std::uint8_t>& placeholder, std::size_t size,
                                                          ByteOrder order) {
  // A one-byte placeholder repeats over the whole field whatever the order: 0xFF for a 4-byte
  // field is FF FF FF FF.
  if (placeholder.size() == 1) return std::vector<std::uint8_t>(size, placeholder.front());
  // A longer placeholder must be exactly as wide as the field; past 8 bytes it is no number, so it
  // is compared as given.
  if (placeholder.size() != size) return std::nullopt;
  if (size > 8) return placeholder;
  // Up to 8 bytes the placeholder is read as a big-endian number and written back in the field's
  // order: 12 34 for a little-endian 2-byte field becomes 34 12.
  return checksum::ChecksumValue::Number(checksum::NumberFromBytes(placeholder, ByteOrder::kBig), static_cast<unsigned>(size * 8))
      .Bytes(order);
}

// Why the field may not be written over what the image defines there; nullopt when it may.
std::optional<std::string> OverwriteProblem(const image::FirmwareImage& image, image::AddressRange field,
                                            const std::vector<std::uint8_t>& bytes, ByteOrder order,
                                            const OverwriteRules& rules) {
  // Forcing also skips the placeholder check, so a placeholder that fits no field is not reported.
  if (rules.force) return std::nullopt;
  const std::optional<std::vector<std::uint8_t>> placeholder =
      rules.placeholder ? PlaceholderBytes(*rules.placeholder, bytes.size(), order) : std::nullopt;
  std::vector<std::uint8_t> held;  // the defined bytes that would change
  std::size_t at = 0;
  // The first callback gets each defined stretch of the field in order; the second only moves `at`
  // past bytes with no definition, so `at` stays the offset within the field and undefined bytes
  // are never held.
  image::WalkBinForm(
      image, field,
      [&](const std::uint8_t* defined, std::size_t length) {
        for (std::size_t k = 0; k < length; ++k, ++at) {
          const bool same = defined[k] == bytes[at];
          const bool placeheld = placeholder && defined[k] == (*placeholder)[at];
          // A defined byte is held only when it differs both from the new byte and from the
          // placeholder's byte at the same offset.
          if (!same && !placeheld) held.push_back(defined[k]);
        }
      },
      [&](std::uint64_t count) { at += static_cast<std::size_t>(count); });
  if (held.empty()) return std::nullopt;
  std::string why = FieldText(field.first, bytes.size()) + " would overwrite defined bytes (" + BytesText(held) + ")";
  // A placeholder that was given but fits no field of this size is named as the cause, e.g. a
  // 3-byte placeholder against a 4-byte field.
  if (rules.placeholder && !placeholder) {
    return why + "; the placeholder of " + std::to_string(rules.placeholder->size()) + " bytes fits no " +
           std::to_string(bytes.size()) + "-byte field";
  }
  return why + (rules.placeholder ? " that are not the placeholder" : "") + "; declare them with --placeholder or use --force";
}

struct Field {
  std::vector<std::uint8_t> bytes;
  std::string what;
  ByteOrder order = ByteOrder::kLittle;
};

// The bytes of a number of `width` bytes, or why there are none.
std::optional<std::vector<std::uint8_t>> NumberBytes(std::uint64_t value, unsigned width, ByteOrder order, std::string& error) {
  if (width != 1 && width != 2 && width != 4 && width != 8) {
    error = "a number is 1, 2, 4 or 8 bytes wide, not " + std::to_string(width);
    return std::nullopt;
  }
  // Below 8 bytes the bits above 8*width must be zero: 0x1FF at width 1 fails since 0x1FF >> 8 is
  // 1; width 8 is skipped, where a 64-bit shift would be undefined.
  if (width < 8 && value >> (8 * width) != 0) {
    error = "0x" + checksum::ChecksumValue::Number(value, 64).Text() + " does not fit in " + std::to_string(width) +
            (width == 1 ? " byte" : " bytes");
    return std::nullopt;
  }
  return checksum::ChecksumValue::Number(value, 8 * width).Bytes(order);
}

struct FieldOutcome {
  std::optional<Field> field;
  std::string error;
};

FieldOutcome MakeField(const image::FirmwareImage& image, const ChecksumInsertion& insertion) {
  // The field is as wide as the algorithm's check value, and its range is passed as the scope's
  // third member so the checksum leaves its own bytes out.
  const std::size_t size = insertion.algorithm.CheckValue().byteCount();
  const std::optional<image::AddressRange> range = checksum::FieldRange(insertion.address, size);
  if (!range) return {std::nullopt, FieldText(insertion.address, size) + " runs past 0xFFFFFFFF"};
  const checksum::ChecksumScope scope{insertion.range, std::nullopt, {*range}};
  const checksum::ImageChecksum computed = checksum::ComputeImageChecksum(image, insertion.algorithm, scope);
  if (!computed.covered.range) return {std::nullopt, insertion.algorithm.name() + ": the image has no bytes to cover"};
  const image::AddressRange& covered = *computed.covered.range;
  // Inclusive overlap test: " without the field" is added only when the field lies inside what was
  // covered, e.g. a field at 0x0800FFFC within 0x08000000..0x0800FFFF.
  const bool within = range->first <= covered.last && covered.first <= range->last;
  return {Field{computed.value.Bytes(insertion.order),
                insertion.algorithm.name() + " over " + checksum::RangeText(covered) + (within ? " without the field" : "") +
                    " = " + computed.value.Text(),
                insertion.order},
          {}};
}

FieldOutcome MakeField(const image::FirmwareImage&, const NumberStamp& stamp) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = NumberBytes(stamp.value, stamp.width, stamp.order, error);
  if (!bytes) return {std::nullopt, error};
  return {
      Field{std::move(*bytes), "value 0x" + checksum::ChecksumValue::Number(stamp.value, 8 * stamp.width).Text(), stamp.order},
      {}};
}

FieldOutcome MakeField(const image::FirmwareImage& image, const FactStamp& stamp) {
  const std::optional<image::AddressRange> range = image.range();
  if (!range) return {std::nullopt, "the image has no bytes, so no length or address to stamp"};
  const char* const names[] = {"length", "lowest address", "highest address"};
  // The length counts both ends in 64 bits: 0x08000000..0x0800FFFF gives 0x10000, and
  // 0..0xFFFFFFFF gives 0x100000000, which only an 8-byte width holds.
  const std::uint64_t values[] = {std::uint64_t{range->last} - range->first + 1, range->first, range->last};
  // The enum's order kLength, kLowest, kHighest indexes both arrays, so the arrays must keep that
  // order.
  const auto fact = static_cast<std::size_t>(stamp.fact);
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = NumberBytes(values[fact], stamp.width, stamp.order, error);
  if (!bytes) return {std::nullopt, std::string("the ") + names[fact] + ": " + error};
  return {Field{std::move(*bytes),
                std::string(names[fact]) + " 0x" + checksum::ChecksumValue::Number(values[fact], 8 * stamp.width).Text(),
                stamp.order},
          {}};
}

FieldOutcome MakeField(const image::FirmwareImage&, const TextStamp& stamp) {
  std::vector<std::uint8_t> bytes(stamp.text.begin(), stamp.text.end());
  // The zero is added before the empty check, so an empty text with a terminating zero still
  // writes one byte.
  if (stamp.terminatingZero) bytes.push_back(0);
  if (bytes.empty()) return {std::nullopt, "the text to stamp is empty"};
  // Big-endian order makes a multi-byte placeholder compare in the order given, the text's own
  // byte order.
  return {Field{std::move(bytes), "text \"" + stamp.text + "\"" + (stamp.terminatingZero ? " and a zero" : ""), ByteOrder::kBig},
          {}};
}

// Every alternative of ImageEdit has an address member, which this generic lambda relies on.
std::uint32_t AddressOf(const ImageEdit& edit) {
  return std::visit([](const auto& each) { return each.address; }, edit);
}

}  // namespace

EditedImage EditImage(image::FirmwareImage image, std::span<const ImageEdit> edits, const OverwriteRules& rules) {
  EditedImage edited;
  for (const ImageEdit& edit : edits) {
    FieldOutcome made = std::visit([&image](const auto& each) { return MakeField(image, each); }, edit);
    // The first failing edit ends the run: neither the image nor the fields written before it are
    // returned, only the error.
    if (!made.field) return {std::nullopt, {}, std::move(made.error)};
    const Field& field = *made.field;
    const std::uint32_t address = AddressOf(edit);
    // The range is checked again with the bytes actually made, since a text's length is only known
    // now.
    const std::optional<image::AddressRange> range = checksum::FieldRange(address, field.bytes.size());
    if (!range) return {std::nullopt, {}, FieldText(address, field.bytes.size()) + " runs past 0xFFFFFFFF"};
    if (std::optional<std::string> problem = OverwriteProblem(image, *range, field.bytes, field.order, rules)) {
      return {std::nullopt, {}, std::move(*problem)};
    }
    // The patched image replaces the old one, so a later edit's MakeField and overwrite check see
    // this field as defined bytes.
    image = image::PatchImage(image, address, field.bytes);
    edited.written.push_back({address, field.bytes, field.what});
  }
  edited.image = std::move(image);
  return edited;
}

}  // namespace duomira::operations
