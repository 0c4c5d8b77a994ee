#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/option.h"
#include "image/record_layout.h"
#include "transform/range_texts.h"

namespace duomira::cli {

// The options of an input's range operations (--crop, --exclude, --offset, --fill-range,
// --pad-to, --align), their names ending in `suffix` ("1", "2" for compare); `of` names the
// input in the descriptions. perOperand for merge, whose options follow their input.
std::vector<Option> RangeOptions(const std::string& suffix, int operand, const std::string& of, bool perOperand = false);

// The range operations the options ask for, as the user wrote them.
transform::RangeTexts RangeTextsOf(const GivenOptions& given, const std::string& suffix);

// Whether the texts ask for an operation that fills with the input's fill (--pad-to,
// --align, --fill-range without a byte).
bool FillsWithInputFill(const transform::RangeTexts& texts);

// The options of a HEX or S-record output's layout: --record-bytes, --align-records,
// --hex-address, --srec-type, --srec-count, --eol and --start-address.
std::vector<Option> LayoutOptions();

// The layout the options ask for; the defaults give today's plain layout.
image::RecordLayout LayoutOf(const GivenOptions& given);

// The option that limits the fill a BIN output may hold in one gap, by default `limit`
// (empty: none).
Option MaxGapOption(const std::string& limit, const std::string& description);

// The limit --max-gap gives, if any (the parser has checked the text).
std::optional<std::uint64_t> MaxGapOf(const GivenOptions& given);

}  // namespace duomira::cli
