#pragma once

#include <functional>

#include <span>
#include <string_view>

#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "platform/json_text.h"
#include "platform/text_sink.h"

namespace duomira::image {

// The facts of one image, as the info command tells them and the comparison's summary and
// JSON tell them for each of its files. The facts of one image, each name starting with `prefix`:
//   PREFIX (the file name), PREFIX格式, [PREFIXUF2家族 of a UF2 image, PREFIXDFU设备 of a DfuSe
//   image,] PREFIX字节数, PREFIX段数, PREFIX地址范围 (FIRST---LAST), PREFIX CRC32, PREFIX SHA256
//   (of the image as a BIN from its lowest address, fill in the gaps).
// With an empty prefix the first name is "文件" and the checksum names stand alone.
void WriteImageFacts(std::string_view prefix, std::string_view fileName, const FirmwareImage& image, platform::TextSink& out);

// Each run of the image as "FIRST---LAST  LENGTH".
void WriteImageRuns(const FirmwareImage& image, platform::TextSink& out);

// The fields of a file block and its image in a JSON object: name, formatChoice (auto or a
// format's name), format, uf2Family ("0x…", a UF2 image's only), dfuDevice ("0483:DF11 FFFF",
// a DfuSe image's only), fill ("FF"), base (a BIN image's "0x…", else null),
// definedBytes, runCount, lowest and highest ("0x…", null without bytes), crc32, sha256,
// and the load's warnings ({"line": N or null, "reason": "…"}).
void WriteImageFields(platform::JsonObject& object, const FileBlock& block, const FirmwareImage& image,
                      std::span<const FileWarning> warnings);

// One image as a JSON object, for the info command: the fields above and its runs (first,
// last, length), then the fields `more` adds.
void WriteImageJson(const FileBlock& block, const LoadedImage& image, platform::TextSink& out,
                    const std::function<void(platform::JsonObject&)>& more = nullptr);

}  // namespace duomira::image
