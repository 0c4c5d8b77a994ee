/*
 * Renders one image's facts three ways: as named text lines for the info and comparison summaries,
 * as a plain list of runs, and as fields of a JSON object. WriteImageFields fills an object the
 * caller owns, so callers can add fields around it; WriteImageJson adds the runs array after those
 * fields and then lets `more` append. The text and JSON paths compute the CRC-32 and SHA-256
 * afresh on each call, so each call walks the image's whole BIN form twice.
 */
#include "image/image_facts.h"

#include <string>

#include "image/format_table.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_checksums.h"
#include "image/image_text.h"
#include "image/uf2_families.h"
#include "texts/core_texts.h"

namespace duomira::image {
namespace {

void Fact(platform::TextSink& out, std::string_view name, std::string_view value) {
  out.Line(std::string(name) + ": " + std::string(value));
}

// A fact of one image, named after the image's block ("文件1格式") or alone ("格式").
std::string ImageFact(std::string_view prefix, std::string_view fact) {
  // With no prefix the fact's name stands alone; otherwise prefix and fact are joined through the
  // kPrefixedFact pattern.
  return prefix.empty() ? std::string(fact) : texts::Fill(texts::kPrefixedFact, {prefix, fact});
}

// [{"line": N or null, "reason": "…"}, …]
std::string WarningsJson(std::span<const FileWarning> warnings) {
  std::string json = "[";
  for (const FileWarning& warning : warnings) {
    // Before the first item the text holds only "[", so the separator goes only between items: two
    // warnings give [{…}, {…}].
    if (json.size() > 1) json += ", ";
    json += "{\"line\": " + (warning.warning.line ? std::to_string(*warning.warning.line) : std::string("null")) +
            ", \"reason\": " + platform::JsonString(warning.warning.reason) + "}";
  }
  return json + "]";
}

}  // namespace

void WriteImageFacts(std::string_view prefix, std::string_view fileName, const FirmwareImage& image, platform::TextSink& out) {
  // The checksum names do not go through a text pattern; they get the prefix and a space instead,
  // as in "文件1 CRC32".
  const std::string spaced = prefix.empty() ? "" : std::string(prefix) + " ";
  // Under a prefix the file line takes the prefix itself as its name; only an empty prefix uses
  // the kFileFact name.
  Fact(out, prefix.empty() ? texts::kFileFact : prefix, fileName);
  Fact(out, ImageFact(prefix, texts::kFormatFact), FormatOf(image.format()).caption);
  if (const auto family = image.device().uf2Family) Fact(out, ImageFact(prefix, texts::kUf2FamilyFact), Uf2FamilyText(*family));
  if (const auto device = image.device().dfuDevice) Fact(out, ImageFact(prefix, texts::kDfuDeviceFact), UsbDeviceText(*device));
  Fact(out, ImageFact(prefix, texts::kByteCountFact), std::to_string(image.DefinedByteCount()));
  Fact(out, ImageFact(prefix, texts::kRunCountFact), std::to_string(image.runs().size()));
  Fact(out, ImageFact(prefix, texts::kAddressRangeFact), RangeText(image.range()));
  Fact(out, spaced + "CRC32", Crc32Text(ImageCrc32(image)));
  Fact(out, spaced + "SHA256", Sha256Text(ImageSha256(image)));
}

void WriteImageRuns(const FirmwareImage& image, platform::TextSink& out) {
  for (const AddressRun& run : image.runs()) {
    out.Line(RangeText(AddressRange{run.start, run.last()}) + "  " + std::to_string(run.bytes.size()));
  }
}

void WriteImageFields(platform::JsonObject& object, const FileBlock& block, const FirmwareImage& image,
                      std::span<const FileWarning> warnings) {
  const auto range = image.range();
  object.Field("name", platform::JsonString(block.fileName))
      .Field("formatChoice", platform::JsonString(FormatChoiceName(block.format)))
      .Field("format", platform::JsonString(FormatOf(image.format()).name));
  // What a container file said of its device, for UF2 and DfuSe images only.
  if (const auto family = image.device().uf2Family)
    object.Field("uf2Family", platform::JsonString("0x" + FormatAddress(*family)));
  if (const auto device = image.device().dfuDevice) object.Field("dfuDevice", platform::JsonString(UsbDeviceText(*device)));
  object.Field("fill", platform::JsonString(std::string(kUpperHexPairs[image.fill()].data(), 2)))
      .Field("base", image.kind() == ImageKind::kBin ? JsonAddress(image.base()) : "null")
      .Field("definedBytes", std::to_string(image.DefinedByteCount()))
      .Field("runCount", std::to_string(image.runs().size()))
      .Field("lowest", JsonAddressOrNull(range ? std::optional(range->first) : std::nullopt))
      .Field("highest", JsonAddressOrNull(range ? std::optional(range->last) : std::nullopt))
      .Field("crc32", platform::JsonString(Crc32Text(ImageCrc32(image))))
      .Field("sha256", platform::JsonString(Sha256Text(ImageSha256(image))))
      .Field("warnings", WarningsJson(warnings));
}

void WriteImageJson(const FileBlock& block, const LoadedImage& image, platform::TextSink& out,
                    const std::function<void(platform::JsonObject&)>& more) {
  platform::JsonObject object(out, "");
  // A LoadedImage serves as the FirmwareImage here and also supplies the warnings its load
  // collected.
  WriteImageFields(object, block, image, image.warnings);
  object.Open("runs");
  platform::WriteJsonArray(out, "  ", [&](const auto& item) {
    for (const AddressRun& run : image.runs()) {
      item("{\"first\": " + JsonAddress(run.start) + ", \"last\": " + JsonAddress(run.last()) +
           ", \"length\": " + std::to_string(run.bytes.size()) + "}");
    }
  });
  // Fields from `more` follow the runs array, before the object is closed and the output line
  // ended.
  if (more) more(object);
  object.Close();
  out.Write("\n");
}

}  // namespace duomira::image
