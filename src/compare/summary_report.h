#pragma once

#include <string>
#include <string_view>

#include "compare/comparison.h"
#include "image/firmware_image.h"
#include "platform/text_sink.h"

namespace duomira::compare {

// The summary of a comparison, one fact a line as "NAME: VALUE", in this order:
//   差异字节, 不同, 仅文件1, 仅文件2, 差异段, 首个差异, 末个差异, 地址空间相同,
//   then the facts of each image (image::WriteImageFacts) with the prefix "文件1", then "文件2".
// Addresses are eight hexadecimal digits; "-" stands for a value that does not exist.
void WriteSummaryReport(const Comparison& comparison, platform::TextSink& out);

// The comparison in one line, as the window shows it under the report:
// "差异 N 字节 / R 段 · 文件1 CRC32 XXXXXXXX · 文件2 CRC32 XXXXXXXX".
std::string SummaryLine(const Comparison& comparison);

}  // namespace duomira::compare
