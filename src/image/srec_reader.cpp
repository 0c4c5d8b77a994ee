#include "image/srec_reader.h"

#include <array>
#include <optional>
#include <string>

#include "image/hex_digits.h"
#include "image/hex_pairs.h"
#include "image/image_builder.h"
#include "image/record_lines.h"
#include "image/record_text_end.h"
#include "image/srec_record.h"
#include "image/two_halves.h"

namespace duomira::image {
namespace {

// "S", the type digit and the count's two digits come before the counted bytes.
constexpr std::size_t kFrameCharacters = 4;

constexpr auto kHighHalf = HalfByteTable(kHexDigitValue, 4);
constexpr auto kLowHalf = HalfByteTable(kHexDigitValue, 0);

struct Record {
  int type = 0;
  std::array<std::uint8_t, 1 + kSrecMaxCount> bytes{};  // the count, then the bytes it counts
  std::size_t held = 0;                                 // bytes on the line after the count
  std::uint8_t sum = 0;                                 // of every byte, 0xFF for a sound record

  std::size_t count() const { return bytes[0]; }
  std::uint8_t checksum() const { return bytes[count()]; }
  // The big-endian field of `length` (2 to 4) bytes after the count: four bytes read at
  // once, those beyond the field shifted out.
  std::uint32_t Field(std::size_t length) const {
    const std::uint32_t four =
        std::uint32_t{bytes[1]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 8 | bytes[4];
    return four >> (8 * (4 - length));
  }
};

// Records nearly always come as one line of exactly the digits their count asks for,
// followed by a break or the end of the text. Decodes and sums such a line straight from
// the text and returns its length; returns 0 for any other line, which DecodeLine then
// decodes from its start. Either way the record holds the same bytes and sum.
std::size_t DecodeExactRecord(std::string_view rest, Record& record) {
  if (rest.size() < kFrameCharacters || rest[0] != 'S' || rest[1] < '0' || rest[1] > '9') return 0;
  const std::uint16_t count = PairAt(rest.data() + 2, kHighHalf, kLowHalf);
  if (count >= kBadDigit) return 0;
  const std::size_t length = kFrameCharacters + 2 * std::size_t{count};
  if (!LineIsExactly(rest, length)) return 0;
  const DecodedPairs decoded = DecodeHexPairs(rest.data() + kFrameCharacters, count, record.bytes.data() + 1, DigitCase::kEither);
  if (!decoded.digits) return 0;
  record.type = rest[1] - '0';
  record.bytes[0] = static_cast<std::uint8_t>(count);
  record.held = count;
  record.sum = static_cast<std::uint8_t>(count + decoded.sum);
  return length;
}

// The line nearly every one is: a data record (S1, S2, S3) of exactly the digits its count
// asks for (as DecodeExactRecord takes them), sound and holding data, whose bytes continue
// the builder's last piece. Decodes its bytes straight into the builder and returns the
// line's length; returns 0, with nothing defined, for any other line, which ReadRecord
// then reads.
std::size_t DefineDataRecord(std::string_view rest, ImageBuilder& builder) {
  if (rest.size() < kFrameCharacters || rest[0] != 'S' || rest[1] < '1' || rest[1] > '3') return 0;
  const std::size_t addressBytes = kSrecAddressBytes[static_cast<std::size_t>(rest[1] - '0')];
  const std::uint16_t count = PairAt(rest.data() + 2, kHighHalf, kLowHalf);
  if (count >= kBadDigit || count < addressBytes + 2) return 0;
  const std::size_t length = kFrameCharacters + 2 * std::size_t{count};
  if (!LineIsExactly(rest, length)) return 0;
  std::uint32_t address = 0;
  std::uint16_t pairs = 0;  // the address bytes' OR, which holds kBadDigit when a digit is bad
  auto sum = static_cast<std::uint8_t>(count);
  for (std::size_t k = 0; k < addressBytes; ++k) {
    const std::uint16_t pair = PairAt(rest.data() + kFrameCharacters + 2 * k, kHighHalf, kLowHalf);
    pairs |= pair;
    address = address << 8 | (pair & 0xFF);
    sum = static_cast<std::uint8_t>(sum + pair);
  }
  if (pairs >= kBadDigit) return 0;
  const std::size_t dataBytes = count - addressBytes - 1;
  std::uint8_t* const bytes = builder.NextBytes(address, dataBytes + 1);
  if (bytes == nullptr) return 0;
  const DecodedPairs data =
      DecodeHexPairs(rest.data() + kFrameCharacters + 2 * addressBytes, dataBytes + 1, bytes, DigitCase::kEither);
  if (!data.digits || static_cast<std::uint8_t>(sum + data.sum) != 0xFF) return 0;
  builder.DefineNext(dataBytes);  // the checksum after the data stays undefined
  return length;
}

// Decodes a line without its trailing blanks, which is not blank: "S", a type digit and
// digit pairs, the first of them the count. Returns why it is no record. The pairs after
// the count are decoded only when the count matches them (see CheckCount).
std::optional<std::string> DecodeLine(std::string_view line, Record& record) {
  if (line[0] != 'S') return "the line starts with " + QuotedCharacter(line[0]) + ", not with 'S'";
  if (line.size() < 2 || line[1] < '0' || line[1] > '9') return "'S' is not followed by a record type digit";
  for (std::size_t k = 2; k < line.size(); ++k) {
    if (kHexDigitValue[static_cast<unsigned char>(line[k])] == kNotADigit) {
      return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(line[k]) + ", not a hexadecimal digit";
    }
  }
  const std::size_t digits = line.size() - 2;
  if (digits % 2 != 0) return "the line holds an odd number of digits (" + std::to_string(digits) + ") after the type";
  if (digits == 0) return "the record has no count";
  const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + 2;
  record.type = line[1] - '0';
  record.bytes[0] = static_cast<std::uint8_t>(kHighHalf[text[0]] | kLowHalf[text[1]]);
  record.held = digits / 2 - 1;
  if (record.held != record.count()) return std::nullopt;
  record.sum = record.bytes[0];
  for (std::size_t k = 1; k <= record.count(); ++k) {
    record.bytes[k] = static_cast<std::uint8_t>(kHighHalf[text[2 * k]] | kLowHalf[text[2 * k + 1]]);
    record.sum = static_cast<std::uint8_t>(record.sum + record.bytes[k]);
  }
  return std::nullopt;
}

std::string HexByte(std::uint8_t value) { return std::string(kUpperHexPairs[value].data(), 2); }

std::string TypeName(const Record& record) { return "S" + std::to_string(record.type); }

// Why a decoded record cannot stand, if it cannot: a count other than the bytes on its
// line, an unknown type, a count too small for the type's address, a bad checksum, or a
// count or end record with more than its field.
std::optional<std::string> CheckRecord(const Record& record) {
  if (record.held != record.count()) {
    return "the count says " + CountOf(record.count(), "byte") + " follow it, the line holds " + std::to_string(record.held);
  }
  const std::size_t addressBytes = kSrecAddressBytes[static_cast<std::size_t>(record.type)];
  if (addressBytes == 0) return "record type " + TypeName(record) + " does not exist";
  if (record.count() < addressBytes + 1) {
    return "the count of an " + TypeName(record) + " record must be at least " + std::to_string(addressBytes + 1) + ", it is " +
           std::to_string(record.count());
  }
  if (record.sum != 0xFF) {
    const auto needed = static_cast<std::uint8_t>(~(record.sum - record.checksum()));
    return "checksum is " + HexByte(record.checksum()) + ", the record needs " + HexByte(needed);
  }
  const bool dataRecord = record.type >= 1 && record.type <= 3;
  if (record.type != 0 && !dataRecord && record.count() != addressBytes + 1) {
    return "an " + TypeName(record) + " record holds its " + std::to_string(addressBytes) + "-byte field and nothing more";
  }
  return std::nullopt;
}

// What reading the next line of `lines`, one that is there, found: a record, a blank line,
// or why the line fails. Every rule of a line is here, whichever decoder took it.
enum class LineKind { kRecord, kBlank, kMalformed };

LineKind ReadRecord(RecordLines& lines, Record& record, std::string& malformed) {
  if (const std::size_t exact = DecodeExactRecord(lines.Remaining(), record); exact != 0) {
    lines.SkipLine(exact);
  } else {
    std::string_view line;
    lines.Next(line);
    line = line.substr(0, line.find_last_not_of(" \t") + 1);
    if (line.empty()) return LineKind::kBlank;
    if (std::optional<std::string> bad = DecodeLine(line, record)) {
      malformed = std::move(*bad);
      return LineKind::kMalformed;
    }
  }
  if (std::optional<std::string> wrong = CheckRecord(record)) {
    malformed = std::move(*wrong);
    return LineKind::kMalformed;
  }
  return LineKind::kRecord;
}

// How reading a stretch of lines ended.
struct Pass {
  ReadResult result;
  RecordLinesRead read;                       // lines and records read; the end record, if one ended the stretch
  std::string endRecord;                      // "this S9 record", when one ended the stretch
  std::optional<std::uint32_t> startAddress;  // what the end record gave
  std::uint64_t dataRecords = 0;              // in the stretch
  std::optional<std::size_t> countRecordAt;   // where a count record left unread starts
};

// Puts a data record's bytes into the builder, telling the finder, if any, where they lie.
void DefineData(const Record& record, std::size_t addressBytes, ImageBuilder& builder, std::uint64_t line, LineFinder* finder) {
  const std::size_t length = record.count() - addressBytes - 1;
  builder.Define(record.Field(addressBytes), {record.bytes.data() + 1 + addressBytes, length});
  if (finder != nullptr) finder->Defined(line, record.Field(addressBytes), length);
}

// Why a count record (S5, S6) says that records were lost, when it does: it counts the data
// records before it modulo its field's range.
std::optional<std::string> LostRecords(const Record& record, std::size_t addressBytes, std::uint64_t dataRecords) {
  const std::uint64_t modulus = std::uint64_t{1} << (8 * addressBytes);
  if (record.Field(addressBytes) == dataRecords % modulus) return std::nullopt;
  return "the S" + std::to_string(record.type) + " record counts " + CountOf(record.Field(addressBytes), "data record") +
         ", but " + std::to_string(dataRecords) + " came before it: records were lost";
}

// How a stretch of lines is read: after how many data records, and whether it stops before
// a count record, which it cannot check when it does not know that number.
struct Stretch {
  std::uint64_t dataRecordsBefore = 0;
  bool stopsAtCountRecord = false;
};

// Reads the lines of the text from `begin` to `end` into the builder up to an end record or
// the first malformed line (and, as `stretch` says, a count record), counting lines from 1;
// tells the finder, if any, where each record's bytes lie.
Pass ReadSrecRecords(const TextSource& text, std::size_t begin, std::size_t end, ImageBuilder& builder, Stretch stretch,
                     LineFinder* finder = nullptr) {
  Pass pass;
  RecordLines lines(text, begin, end);
  Record record;
  std::string malformed;
  for (std::uint64_t number = 1; !lines.Remaining().empty(); ++number) {
    // A finder hears of each record's bytes as ReadRecord's path defines them.
    if (finder == nullptr) {
      if (const std::size_t length = DefineDataRecord(lines.Remaining(), builder); length != 0) {
        lines.SkipLine(length);
        pass.read.lines = number;
        ++pass.read.records;
        ++pass.dataRecords;
        continue;
      }
    }
    const std::size_t lineStart = lines.Offset();
    const LineKind kind = ReadRecord(lines, record, malformed);
    const bool countRecord = kind == LineKind::kRecord && (record.type == 5 || record.type == 6);
    if (countRecord && stretch.stopsAtCountRecord) {
      pass.countRecordAt = lineStart;
      return pass;
    }
    pass.read.lines = number;
    if (kind == LineKind::kBlank) continue;
    if (kind == LineKind::kMalformed) {
      pass.result.Fail({number, std::move(malformed)});
      return pass;
    }
    ++pass.read.records;
    const std::size_t addressBytes = kSrecAddressBytes[static_cast<std::size_t>(record.type)];
    if (record.type >= 7) {
      // The end record's field is the start address; 0 is how a file without one ends.
      if (const std::uint32_t start = record.Field(addressBytes); start != 0) pass.startAddress = start;
      pass.read.endLine = number;
      pass.read.afterEnd = lines.Offset();
      pass.endRecord = "this " + TypeName(record) + " record";
      return pass;
    }
    if (record.type >= 1 && record.type <= 3) {
      DefineData(record, addressBytes, builder, number, finder);
      ++pass.dataRecords;
    } else if (countRecord) {
      if (std::optional<std::string> lost = LostRecords(record, addressBytes, stretch.dataRecordsBefore + pass.dataRecords)) {
        pass.result.Fail({number, std::move(*lost)});
        return pass;
      }
    }
  }
  pass.read.linesEnd = lines.Offset();
  return pass;
}

// The outcome of a later pass as part of the whole, whose first lines the passes so far
// read.
void AppendPass(Pass& whole, Pass later) {
  const std::uint64_t lines = whole.read.lines;
  if (const auto& failure = later.result.failure()) whole.result.Fail({*failure->line + lines, failure->reason});
  whole.read.lines += later.read.lines;
  whole.read.records += later.read.records;
  if (later.read.endLine) {
    whole.read.endLine = *later.read.endLine + lines;
    whole.read.afterEnd = later.read.afterEnd;
    whole.endRecord = std::move(later.endRecord);
  }
  if (later.startAddress) whole.startAddress = later.startAddress;
  whole.dataRecords += later.dataRecords;
  whole.read.linesEnd = later.read.linesEnd;
  whole.countRecordAt = later.countRecordAt;
}

// A large text read as two halves on two threads. The second half is read up to its first
// count record, which needs the number of data records before it; when the first half ends
// without a failure, an end record or a NUL byte, the rest is read after it, with that
// number known. So the outcome is always that of reading line by line.
Pass ReadInTwoHalves(const TextSource& text, ImageBuilder& builder) {
  const std::optional<std::size_t> middle = MiddleLineStart(text);
  if (!middle) return ReadSrecRecords(text, 0, text.size(), builder, {});
  struct Second {
    ImageBuilder builder;
    Pass pass;
  };
  SecondThread<Second> second([&text, &middle] {
    Second later;
    later.builder.Reserve(DataBytesAtMost(text.size() - *middle));
    later.pass = ReadSrecRecords(text, *middle, text.size(), later.builder, {0, true});
    return later;
  });
  Pass pass = ReadSrecRecords(text, 0, *middle, builder, {});
  if (!pass.result || pass.read.endLine || pass.read.linesEnd < *middle) return pass;
  Second later = second.Join();
  builder.Append(std::move(later.builder));
  AppendPass(pass, std::move(later.pass));
  if (pass.result && pass.countRecordAt) {
    AppendPass(pass, ReadSrecRecords(text, *pass.countRecordAt, text.size(), builder, {pass.dataRecords, false}));
  }
  return pass;
}

}  // namespace

ReadResult ReadSrecText(const TextSource& text, FirmwareImage& image, std::uint8_t fill, std::size_t twoHalvesFrom) {
  ImageBuilder builder;
  builder.Reserve(DataBytesAtMost(text.size()));
  Pass pass = text.size() >= twoHalvesFrom ? ReadInTwoHalves(text, builder) : ReadSrecRecords(text, 0, text.size(), builder, {});
  Overwrites overwrites;
  image = std::move(builder).Build(FileFormat::kSrec, fill, &overwrites);
  image.SetStartAddress(pass.startAddress);
  if (pass.result) JudgeTextEnd(text, pass.read, pass.endRecord, pass.result);
  if (pass.result) {
    if (std::optional<LoadWarning> warning = OverwriteWarning(overwrites)) pass.result.Warn(std::move(*warning));
  }
  return pass.result;
}

ReadResult ReadSrecText(std::string_view text, FirmwareImage& image, std::uint8_t fill, std::size_t twoHalvesFrom) {
  return ReadSrecText(TextSource(text), image, fill, twoHalvesFrom);
}

void FindSrecLines(std::string_view text, LineFinder& finder) {
  ImageBuilder builder;
  const TextSource lines(text);
  ReadSrecRecords(lines, 0, lines.size(), builder, {}, &finder);
}

}  // namespace duomira::image
