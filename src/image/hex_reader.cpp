#include "image/hex_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "image/file_content.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/hex_pairs.h"
#include "image/image_builder.h"
#include "image/record_lines.h"
#include "image/record_text_end.h"
#include "image/two_halves.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

// Count, two address bytes, type, up to 255 data bytes and the checksum.
constexpr std::size_t kMaxRecordBytes = 1 + 2 + 1 + 255 + 1;

struct Record {
  std::array<std::uint8_t, kMaxRecordBytes> bytes;
  std::size_t decoded = 0;  // digit pairs on the line, including any beyond the buffer
  std::uint8_t sum = 0;     // of bytes 0 to count + 4, which is 0 for a sound record

  std::uint8_t count() const { return bytes[0]; }
  std::uint16_t offset() const { return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]); }
  std::uint8_t type() const { return bytes[3]; }
  const std::uint8_t* data() const { return bytes.data() + 4; }
  std::uint16_t word() const { return static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]); }
  std::uint16_t secondWord() const { return static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]); }
};

// What lenient reading forgave, a count of lines each.
struct Forgiven {
  std::uint64_t lowerCase = 0;       // lines with lower-case digits
  std::uint64_t blank = 0;           // blank lines
  std::uint64_t trailingBlanks = 0;  // lines with blanks or tabs after the record

  Forgiven& operator+=(const Forgiven& more) {
    lowerCase += more.lowerCase;
    blank += more.blank;
    trailingBlanks += more.trailingBlanks;
    return *this;
  }
};

// The warning that says what lenient reading forgave, if it forgave anything.
std::optional<LoadWarning> ForgivenWarning(const Forgiven& forgiven) {
  std::string parts;
  const auto add = [&parts](std::uint64_t count, const std::string& what) {
    if (count != 0) parts += (parts.empty() ? "" : ", ") + what;
  };
  add(forgiven.lowerCase, CountOf(forgiven.lowerCase, "line") + " with lower-case digits");
  add(forgiven.blank, CountOf(forgiven.blank, "blank line"));
  add(forgiven.trailingBlanks, CountOf(forgiven.trailingBlanks, "line") + " with blanks after the record");
  if (parts.empty()) return std::nullopt;
  return LoadWarning{std::nullopt, "read leniently, forgiving what the Intel HEX rules do not allow: " + parts};
}

// Decodes ":" followed by digit pairs (upper-case only unless lenient). Every pair is
// validated, also those past the checksum, but only the first kMaxRecordBytes are kept.
// Returns why a line is no record.
std::optional<std::string> DecodeLine(std::string_view line, Record& record, bool lenient) {
  const std::array<std::uint8_t, 256>& digitValue = lenient ? kHexDigitValue : kUpperHexDigitValue;
  if (line.empty()) return "the line is empty";
  if (line[0] != ':') return "the line starts with " + QuotedCharacter(line[0]) + ", not with ':'";
  for (std::size_t k = 1; k < line.size(); ++k) {
    if (digitValue[static_cast<unsigned char>(line[k])] == kNotADigit) {
      return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(line[k]) +
             (lenient ? ", not a hexadecimal digit" : ", not an upper-case hexadecimal digit");
    }
  }
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) return "the line holds an odd number of digits (" + std::to_string(digits) + ")";
  record.decoded = digits / 2;
  const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + 1;
  for (std::size_t k = 0; k < record.decoded && k < kMaxRecordBytes; ++k) {
    record.bytes[k] = static_cast<std::uint8_t>(digitValue[text[2 * k]] << 4 | digitValue[text[2 * k + 1]]);
  }
  return std::nullopt;
}

constexpr auto kHighHalf = HalfByteTable(kUpperHexDigitValue, 4);
constexpr auto kLowHalf = HalfByteTable(kUpperHexDigitValue, 0);

// The length of the line of a record of `count` data bytes without a break: ':' and the
// digits of the count, the offset, the type, the data and the checksum.
constexpr std::size_t RecordLineLength(std::size_t count) { return 1 + 2 * (count + 5); }

// Records nearly always come as one line of exactly the digits their byte count asks for,
// followed by a break or the end of the text. Decodes and sums such a line straight from
// the text and returns its length; returns 0 for any other line, which DecodeLine then
// decodes from its start. Either way the record holds the same bytes and sum.
std::size_t DecodeExactRecord(std::string_view rest, Record& record) {
  if (rest.size() < RecordLineLength(0) || rest[0] != ':') return 0;
  const std::uint16_t count = PairAt(rest.data() + 1, kHighHalf, kLowHalf);
  if (count >= kBadDigit) return 0;
  const std::size_t length = RecordLineLength(count);
  if (!LineIsExactly(rest, length)) return 0;
  const std::size_t bytes = std::size_t{count} + 5;
  const DecodedPairs decoded = DecodeHexPairs(rest.data() + 1, bytes, record.bytes.data(), DigitCase::kUpper);
  if (!decoded.digits) return 0;
  record.decoded = bytes;
  record.sum = decoded.sum;
  return length;
}

// Where the data records of a text land: the base the last address record set and, after
// an extended segment address record, offsets that wrap within the segment's 64 KiB.
struct Addressing {
  std::uint32_t base = 0;
  bool segmented = false;

  bool operator==(const Addressing&) const = default;
};

// The line nearly every one is: a data record of exactly the digits its count asks for (as
// DecodeExactRecord takes them), sound, whose bytes continue the builder's last piece.
// Decodes its bytes straight into the builder and returns the line's length; returns 0,
// with nothing defined, for any other line, which ReadRecord then reads.
std::size_t DefineDataRecord(std::string_view rest, Addressing addressing, ImageBuilder& builder) {
  constexpr std::size_t kHeader = 1 + 2 * 4;  // ':', count, offset and type
  if (rest.size() < kHeader || rest[0] != ':') return 0;
  const std::uint16_t count = PairAt(rest.data() + 1, kHighHalf, kLowHalf);
  const std::uint16_t high = PairAt(rest.data() + 3, kHighHalf, kLowHalf);
  const std::uint16_t low = PairAt(rest.data() + 5, kHighHalf, kLowHalf);
  const std::uint16_t type = PairAt(rest.data() + 7, kHighHalf, kLowHalf);
  if ((count | high | low | type) >= kBadDigit || type != 0x00 || count == 0) return 0;
  const std::size_t length = RecordLineLength(count);
  if (!LineIsExactly(rest, length)) return 0;
  const std::uint32_t offset = std::uint32_t{high} << 8 | low;
  if (addressing.segmented && offset + count > 0x10000) return 0;  // wraps within its segment
  std::uint8_t* const bytes = builder.NextBytes(addressing.base + offset, std::size_t{count} + 1);
  if (bytes == nullptr) return 0;
  const DecodedPairs data = DecodeHexPairs(rest.data() + kHeader, std::size_t{count} + 1, bytes, DigitCase::kUpper);
  if (!data.digits || static_cast<std::uint8_t>(count + high + low + data.sum) != 0) return 0;
  builder.DefineNext(count);  // the checksum after the data stays undefined
  return length;
}

// The low 8 bits of the sum from the count to the checksum byte.
std::uint8_t RecordSum(const Record& record) {
  std::uint8_t sum = 0;
  for (std::size_t k = 0; k < record.count() + 5u; ++k) sum = static_cast<std::uint8_t>(sum + record.bytes[k]);
  return sum;
}

// Whether a decoded line holds the count, the address, the type, the data its count asks
// for and the checksum; pairs beyond them are allowed.
bool HoldsItsCount(const Record& record) { return record.decoded >= record.count() + 5u; }

// Why a decoded line that does not hold its count is too short.
std::string ShortRecordReason(const Record& record) {
  if (record.decoded < 5) {
    return "the record holds " + CountOf(record.decoded, "byte") + ", fewer than the 5 of count, address, type and checksum";
  }
  return "the line holds " + CountOf(record.decoded, "byte") + ", the count of " + CountOf(record.count(), "data byte") +
         " asks for " + std::to_string(record.count() + 5u);
}

std::string ChecksumReason(const Record& record) {
  const std::uint8_t stored = record.bytes[record.count() + 4u];
  const auto needed = static_cast<std::uint8_t>(stored - record.sum);
  return "checksum is " + std::string(kUpperHexPairs[stored].data(), 2) + ", the record needs " +
         std::string(kUpperHexPairs[needed].data(), 2);
}

// What a line is and does.
enum class RecordMeaning {
  kMalformed,         // no record: the load fails
  kBlank,             // a blank line that lenient reading passes over
  kEnd,               // byte count 0, whatever its type and checksum: the text ends
  kData,              // type 00
  kLinearBase,        // type 04 of count 2 at offset 0000
  kSegmentBase,       // type 02 of count 2 at offset 0000
  kMisshapenAddress,  // type 02 or 04 of another count or offset: ignored
  kStartLinear,       // type 05 of count 4 at offset 0000: EIP
  kStartSegment,      // type 03 of count 4 at offset 0000: CS and IP
  kMisshapenStart,    // type 03 or 05 of another count or offset: ignored
  kOther,             // any other type: ignored
};

// How lines are read: as the Intel HEX rules say, or leniently (lower-case digits, blank
// lines and blanks or tabs after a record accepted), counting what was forgiven.
struct LineRules {
  bool lenient = false;
  Forgiven* forgiven = nullptr;  // where lenient reading counts, when it does
};

// The general decoder on the next line of `lines`, with the sum of a record that is long
// enough for its count: kData for a record (whatever its kind), kBlank for a blank line
// lenient reading passes over, kMalformed, with why, for a line that is no record. Out of
// line, so that the fast path pays nothing for it.
[[gnu::noinline]] RecordMeaning DecodeNextLine(RecordLines& lines, Record& record, std::string& malformed, LineRules rules) {
  std::string_view line;
  lines.Next(line);
  Forgiven forgiven;
  if (rules.lenient) {
    const std::size_t end = line.find_last_not_of(" \t") + 1;  // 0 for a blank line
    if (end == 0) {
      if (rules.forgiven != nullptr) ++rules.forgiven->blank;
      return RecordMeaning::kBlank;
    }
    if (end < line.size()) ++forgiven.trailingBlanks;
    line = line.substr(0, end);
    if (line.find_first_of("abcdef") != std::string_view::npos) ++forgiven.lowerCase;
  }
  if (std::optional<std::string> bad = DecodeLine(line, record, rules.lenient)) {
    malformed = std::move(*bad);
    return RecordMeaning::kMalformed;
  }
  if (rules.forgiven != nullptr) *rules.forgiven += forgiven;
  if (HoldsItsCount(record)) record.sum = RecordSum(record);
  return RecordMeaning::kData;
}

RecordMeaning Malformed(std::string reason, std::string& malformed) {
  malformed = std::move(reason);
  return RecordMeaning::kMalformed;
}

// Reads the next line of `lines`, one that is there, as a record: every rule of a line is
// here, whichever decoder took it (the fast one takes only lines that every rule accepts
// alike). Returns what the line means; for a malformed one, `malformed` says why. Inlined
// into the loops that call it for every line.
[[gnu::always_inline]] inline RecordMeaning ReadRecord(RecordLines& lines, Record& record, std::string& malformed,
                                                       LineRules rules) {
  if (const std::size_t exact = DecodeExactRecord(lines.Remaining(), record); exact != 0) {
    lines.SkipLine(exact);
  } else if (const RecordMeaning line = DecodeNextLine(lines, record, malformed, rules); line != RecordMeaning::kData) {
    return line;
  }
  if (!HoldsItsCount(record)) return Malformed(ShortRecordReason(record), malformed);
  if (record.count() == 0) return RecordMeaning::kEnd;
  if (record.sum != 0) return Malformed(ChecksumReason(record), malformed);
  if (record.type() == 0x00) return RecordMeaning::kData;
  const bool addressShape = record.count() == 2 && record.offset() == 0;
  const bool startShape = record.count() == 4 && record.offset() == 0;
  switch (record.type()) {
    case 0x02: return addressShape ? RecordMeaning::kSegmentBase : RecordMeaning::kMisshapenAddress;
    case 0x04: return addressShape ? RecordMeaning::kLinearBase : RecordMeaning::kMisshapenAddress;
    case 0x03: return startShape ? RecordMeaning::kStartSegment : RecordMeaning::kMisshapenStart;
    case 0x05: return startShape ? RecordMeaning::kStartLinear : RecordMeaning::kMisshapenStart;
    default: return RecordMeaning::kOther;
  }
}

// Why an address or start address record of the wrong shape is passed over.
std::string MisshapenReason(const Record& record) {
  const char* name = "extended segment address";
  std::size_t needed = 2;
  switch (record.type()) {
    case 0x04: name = "extended linear address"; break;
    case 0x03:
      name = "start segment address";
      needed = 4;
      break;
    case 0x05:
      name = "start linear address";
      needed = 4;
      break;
    default: break;
  }
  return std::string("this ") + name + " record is ignored: it must hold " + CountOf(needed, "byte") +
         " at offset 0000, it holds " + CountOf(record.count(), "byte") + " at offset " +
         std::string(kUpperHexPairs[record.bytes[1]].data(), 2) + std::string(kUpperHexPairs[record.bytes[2]].data(), 2);
}

// The address a start address record gives: EIP, or CS * 16 + IP as the processor forms it
// (up to 0x10FFEF).
std::uint32_t StartAddressOf(const Record& record, RecordMeaning meaning) {
  if (meaning == RecordMeaning::kStartLinear) return std::uint32_t{record.word()} << 16 | record.secondWord();
  return (std::uint32_t{record.word()} << 4) + record.secondWord();
}

// A start address record: what it gives and its line.
struct StartRecord {
  std::uint32_t address;
  std::uint64_t line;
};

// The warning for a start address record that gives another address than the one before.
LoadWarning ChangedStartWarning(const StartRecord& earlier, const StartRecord& later) {
  return {later.line, "this start address record gives " + FormatAddress(later.address) + ", line " +
                          std::to_string(earlier.line) + " gave " + FormatAddress(earlier.address) + "; the last one counts"};
}

Addressing AddressingOf(const Record& record, RecordMeaning meaning) {
  if (meaning == RecordMeaning::kLinearBase) return {std::uint32_t{record.word()} << 16, false};
  return {std::uint32_t{record.word()} << 4, true};
}

// Defines the data of the record on `line`, and tells the finder where it lies if one asks.
void DefineData(const Record& record, Addressing addressing, ImageBuilder& builder, std::uint64_t line, LineFinder* finder) {
  const std::span<const std::uint8_t> data(record.data(), record.count());
  const auto define = [&](std::uint32_t address, std::span<const std::uint8_t> bytes) {
    builder.Define(address, bytes);
    if (finder != nullptr) finder->Defined(line, address, bytes.size());
  };
  // Segment addressing takes the offset modulo 64 KiB: bytes past FFFF start the segment
  // over. Linear addressing puts them at the next addresses.
  const std::size_t room = 0x10000 - std::size_t{record.offset()};
  if (!addressing.segmented || data.size() <= room) {
    define(addressing.base + record.offset(), data);
  } else {
    define(addressing.base + record.offset(), data.first(room));
    define(addressing.base, data.subspan(room));
  }
}

// How reading a stretch of lines ended.
struct Pass {
  ReadResult result;
  RecordLinesRead read;   // lines and records read; the end record, if one ended the stretch
  Addressing addressing;  // in force after the last line read
  Forgiven forgiven;      // what lenient reading forgave
  std::optional<StartRecord> firstStart;
  std::optional<StartRecord> lastStart;  // the one that counts
};

// Reads the lines of the text from `begin` to `end` into the builder up to an end record or
// the first malformed line, from the given addressing, counting lines from 1; tells the
// finder, if any, where each record's bytes lie.
Pass ReadHexRecords(const TextSource& text, std::size_t begin, std::size_t end, ImageBuilder& builder, Addressing addressing,
                    bool lenient, LineFinder* finder = nullptr) {
  Pass pass;
  RecordLines lines(text, begin, end);
  Record record;
  std::string malformed;
  const LineRules rules{lenient, &pass.forgiven};
  while (!lines.Remaining().empty()) {
    const std::uint64_t number = ++pass.read.lines;
    // A finder hears of each record's bytes as ReadRecord's path defines them.
    if (finder == nullptr) {
      if (const std::size_t length = DefineDataRecord(lines.Remaining(), addressing, builder); length != 0) {
        lines.SkipLine(length);
        ++pass.read.records;
        continue;
      }
    }
    const RecordMeaning meaning = ReadRecord(lines, record, malformed, rules);
    if (meaning == RecordMeaning::kMalformed) {
      pass.result.Fail({number, std::move(malformed)});
      break;
    }
    if (meaning == RecordMeaning::kBlank) continue;
    ++pass.read.records;
    if (meaning == RecordMeaning::kEnd) {
      pass.read.endLine = number;
      pass.read.afterEnd = lines.Offset();
      break;
    }
    switch (meaning) {
      case RecordMeaning::kData: DefineData(record, addressing, builder, number, finder); break;
      case RecordMeaning::kLinearBase:
      case RecordMeaning::kSegmentBase: addressing = AddressingOf(record, meaning); break;
      case RecordMeaning::kMisshapenAddress:
      case RecordMeaning::kMisshapenStart: pass.result.Warn({number, MisshapenReason(record)}); break;
      case RecordMeaning::kStartLinear:
      case RecordMeaning::kStartSegment: {
        const StartRecord start{StartAddressOf(record, meaning), number};
        if (pass.lastStart && pass.lastStart->address != start.address) {
          pass.result.Warn(ChangedStartWarning(*pass.lastStart, start));
        }
        if (!pass.firstStart) pass.firstStart = start;
        pass.lastStart = start;
        break;
      }
      case RecordMeaning::kMalformed:
      case RecordMeaning::kBlank:
      case RecordMeaning::kEnd:
      case RecordMeaning::kOther: break;
    }
  }
  pass.addressing = addressing;
  pass.read.linesEnd = lines.Offset();
  return pass;
}

// The addressing that the last address record before `end`, where a line starts, sets, or
// the initial one: what the lines from `end` on start with when every line before it is
// sound. Such a record starts with ":0200000" (count 02, offset 0000, type 02 or 04);
// whether the line is one is ReadRecord's to say. The text is searched backwards a window
// at a time, from 4 KiB up to 64 KiB, each with the character before it, which tells
// whether a match starts a line.
Addressing AddressingBefore(const TextSource& text, std::size_t end, bool lenient) {
  constexpr std::string_view kStart = ":0200000";
  constexpr std::size_t kLargestWindow = std::size_t{64} << 10;
  platform::ByteBuffer block;
  Record record;
  std::string malformed;
  for (std::size_t windowEnd = end, window = std::size_t{4} << 10; windowEnd > 0; window = std::min(2 * window, kLargestWindow)) {
    const std::size_t windowStart = windowEnd > window ? windowEnd - window : 0;
    const std::size_t viewStart = windowStart > 0 ? windowStart - 1 : 0;
    const std::string_view view = text.Read(viewStart, std::min(end, windowEnd + kStart.size() - 1) - viewStart, block);
    for (std::size_t at = windowEnd - viewStart; at > windowStart - viewStart;) {
      const std::size_t found = view.rfind(kStart, at - 1);
      if (found == std::string_view::npos || found < windowStart - viewStart) break;
      if (viewStart + found == 0 || view[found - 1] == '\n' || view[found - 1] == '\r') {
        RecordLines line(text, viewStart + found, end);
        const RecordMeaning meaning = ReadRecord(line, record, malformed, {lenient, nullptr});
        if (meaning == RecordMeaning::kLinearBase || meaning == RecordMeaning::kSegmentBase) return AddressingOf(record, meaning);
      }
      at = found;
    }
    windowEnd = windowStart;
  }
  return {};
}

// The second pass's outcome as part of the whole text, whose first `lines` lines the
// first pass read.
void AppendPass(Pass& whole, const Pass& later) {
  const std::uint64_t lines = whole.read.lines;
  const auto moved = [lines](std::optional<StartRecord> start) {
    if (start) start->line += lines;
    return start;
  };
  // The later pass could not know the start address the earlier one left; where its first
  // start address record changes it, the warning goes among its own in line order.
  std::optional<LoadWarning> changedStart;
  if (later.firstStart && whole.lastStart && later.firstStart->address != whole.lastStart->address) {
    changedStart = ChangedStartWarning(*whole.lastStart, *moved(later.firstStart));
  }
  for (const LoadWarning& warning : later.result.warnings()) {
    if (changedStart && *warning.line + lines > *changedStart->line) {
      whole.result.Warn(std::move(*changedStart));
      changedStart.reset();
    }
    whole.result.Warn({*warning.line + lines, warning.reason});
  }
  if (changedStart) whole.result.Warn(std::move(*changedStart));
  if (!whole.firstStart) whole.firstStart = moved(later.firstStart);
  if (later.lastStart) whole.lastStart = moved(later.lastStart);
  if (const auto& failure = later.result.failure()) whole.result.Fail({*failure->line + lines, failure->reason});
  whole.read.lines += later.read.lines;
  whole.read.records += later.read.records;
  whole.forgiven += later.forgiven;
  if (later.read.endLine) {
    whole.read.endLine = *later.read.endLine + lines;
    whole.read.afterEnd = later.read.afterEnd;
  }
  whole.addressing = later.addressing;
  whole.read.linesEnd = later.read.linesEnd;
}

// A large text read as two halves on two threads. The second half starts from the
// addressing the first one's last address record sets, which is the one the first half
// leaves when all its lines are sound. When they are not, an end record ends the first half
// or a NUL byte ends its lines, the second half does not count; when the first half leaves
// another addressing all the same, the second is read again from it. So the outcome is
// always that of reading line by line.
Pass ReadInTwoHalves(const TextSource& text, ImageBuilder& builder, bool lenient) {
  const std::optional<std::size_t> middle = MiddleLineStart(text);
  if (!middle) return ReadHexRecords(text, 0, text.size(), builder, {}, lenient);
  struct Second {
    Addressing assumed;
    ImageBuilder builder;
    Pass pass;
  };
  SecondThread<Second> second([&] {
    Second later;
    later.builder.Reserve(DataBytesAtMost(text.size() - *middle));
    later.assumed = AddressingBefore(text, *middle, lenient);
    later.pass = ReadHexRecords(text, *middle, text.size(), later.builder, later.assumed, lenient);
    return later;
  });
  Pass pass = ReadHexRecords(text, 0, *middle, builder, {}, lenient);
  if (!pass.result || pass.read.endLine || pass.read.linesEnd < *middle) return pass;
  Second later = second.Join();
  if (pass.addressing != later.assumed) {
    later.builder = ImageBuilder();
    later.pass = ReadHexRecords(text, *middle, text.size(), later.builder, pass.addressing, lenient);
  }
  builder.Append(std::move(later.builder));
  AppendPass(pass, later.pass);
  return pass;
}

}  // namespace

ReadResult ReadHexText(const TextSource& text, FirmwareImage& image, std::uint8_t fill, std::size_t twoHalvesFrom,
                       HexLines rules) {
  const bool lenient = rules == HexLines::kLenient;
  ImageBuilder builder;
  builder.Reserve(DataBytesAtMost(text.size()));
  Pass pass = text.size() >= twoHalvesFrom ? ReadInTwoHalves(text, builder, lenient)
                                           : ReadHexRecords(text, 0, text.size(), builder, {}, lenient);
  Overwrites overwrites;
  image = std::move(builder).Build(FileFormat::kHex, fill, &overwrites);
  if (pass.lastStart) image.SetStartAddress(pass.lastStart->address);
  if (pass.result) JudgeTextEnd(text, pass.read, "this record of count 0", pass.result);
  if (pass.result) {
    if (std::optional<LoadWarning> warning = OverwriteWarning(overwrites)) pass.result.Warn(std::move(*warning));
    if (std::optional<LoadWarning> warning = ForgivenWarning(pass.forgiven)) pass.result.Warn(std::move(*warning));
  }
  return pass.result;
}

ReadResult ReadHexText(std::string_view text, FirmwareImage& image, std::uint8_t fill, std::size_t twoHalvesFrom,
                       HexLines rules) {
  return ReadHexText(TextSource(text), image, fill, twoHalvesFrom, rules);
}

void FindHexLines(std::string_view text, LineFinder& finder) {
  ImageBuilder builder;
  // Leniently: a text the rules allow reads the same, and one read leniently finds its lines.
  const TextSource lines(text.substr(0, std::min(text.size(), text.find('\0'))));
  ReadHexRecords(lines, 0, lines.size(), builder, {}, true, &finder);
}

ReadResult LoadHexFile(const std::string& fileName, FirmwareImage& image, std::uint8_t fill) {
  return ReadContent(platform::LoadWholeFile(fileName),
                     [&image, fill](std::span<const std::uint8_t> content) { return ReadHexText(AsText(content), image, fill); });
}

}  // namespace duomira::image
