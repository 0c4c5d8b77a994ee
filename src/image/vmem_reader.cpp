#include "image/vmem_reader.h"

#include <optional>
#include <string>
#include <vector>

#include "image/hex_digits.h"
#include "image/image_builder.h"
#include "platform/text_lines.h"

namespace duomira::image {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// The widest word, 64 bits, has 16 digits.
constexpr std::size_t kMostDigits = 16;

// The bits of a word that `digits` digits ask for: the narrowest of 8, 16, 32 and 64 that
// holds them.
unsigned BitsForDigits(std::size_t digits) {
  unsigned bits = 8;
  while (bits / 4 < digits) bits *= 2;
  return bits;
}

class VmemReader {
 public:
  VmemReader(ImageBuilder& builder, const VmemWords& words) : builder_(builder), bits_(words.bits), order_(words.order) {}

  ReadResult Read(std::string_view text) {
    platform::LineReader lines(text);
    std::string_view line;
    std::uint64_t number = 1;
    for (; lines.Next(line); ++number) {
      line_ = number;
      std::optional<std::string> wrong = ReadLine(line);
      Flush();
      if (wrong) return LoadFailure{number, std::move(*wrong)};
    }
    if (commentLine_) return LoadFailure{commentLine_, "the /* comment that starts here is never closed"};
    return {};
  }

 private:
  std::optional<std::string> ReadLine(std::string_view line) {
    for (std::size_t k = 0; k < line.size();) {
      if (commentLine_) {
        const std::size_t close = line.find("*/", k);
        if (close == std::string_view::npos) return std::nullopt;
        commentLine_.reset();
        k = close + 2;
        continue;
      }
      if (IsSpace(line[k])) {
        ++k;
        continue;
      }
      if (line.substr(k, 2) == "//") return std::nullopt;
      if (line.substr(k, 2) == "/*") {
        commentLine_ = line_;
        k += 2;
        continue;
      }
      std::size_t end = k + 1;
      while (end < line.size() && !IsSpace(line[end]) && line[end] != '/') ++end;
      std::optional<std::string> wrong = line[k] == '@' ? TakeAddress(line, k + 1, end) : TakeWord(line, k, end);
      if (wrong) return wrong;
      k = end;
    }
    return std::nullopt;
  }

  // The value of the digits from `from` to `end` and their count; why they are no number,
  // if they are not.
  std::optional<std::string> Digits(std::string_view line, std::size_t from, std::size_t end, std::uint64_t& value,
                                    std::size_t& digits) const {
    value = 0;
    digits = 0;
    for (std::size_t k = from; k < end; ++k) {
      const char c = line[k];
      if (c == '_' && k != from) continue;
      const std::uint8_t digit = kHexDigitValue[static_cast<unsigned char>(c)];
      if (digit == kNotADigit) {
        const bool unknown = c == 'x' || c == 'X' || c == 'z' || c == 'Z' || c == '?';
        return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(c) +
               (unknown ? ", an unknown bit that no byte can hold" : ", not a hexadecimal digit");
      }
      if (value >> 60 != 0) return "the number from character " + std::to_string(from + 1) + " needs more than 64 bits";
      value = value << 4 | digit;
      ++digits;
    }
    if (digits == 0) return "character " + std::to_string(from + 1) + " starts no number";
    return std::nullopt;
  }

  std::optional<std::string> TakeAddress(std::string_view line, std::size_t from, std::size_t end) {
    if (from == end) return "character " + std::to_string(from) + " is an '@' without an address";
    std::uint64_t value;
    std::size_t digits;
    if (std::optional<std::string> wrong = Digits(line, from, end, value, digits)) return wrong;
    Flush();
    nextWord_ = value;
    return std::nullopt;
  }

  std::optional<std::string> TakeWord(std::string_view line, std::size_t from, std::size_t end) {
    std::uint64_t value;
    std::size_t digits;
    if (std::optional<std::string> wrong = Digits(line, from, end, value, digits)) return wrong;
    if (!bits_) {
      if (digits > kMostDigits) {
        return "the first word has " + std::to_string(digits) + " digits, more than the 16 of a 64-bit word";
      }
      bits_ = BitsForDigits(digits);
    }
    if (*bits_ < 64 && value >> *bits_ != 0) {
      return "the word " + std::string(line.substr(from, end - from)) + " does not fit the words of " + std::to_string(*bits_) +
             " bits" + (wordsGiven_ ? "" : ", which the first word's digits ask for (give the word size if they are wider)");
    }
    const unsigned bytes = *bits_ / 8;
    if (nextWord_ >= 0x100000000ull / bytes) {
      return "the word at word address " + std::to_string(nextWord_) + " lies beyond 0xFFFFFFFF";
    }
    if (pending_.empty()) pendingAt_ = static_cast<std::uint32_t>(nextWord_ * bytes);
    for (unsigned k = 0; k < bytes; ++k) {
      const unsigned shift = order_ == ByteOrder::kBig ? 8 * (bytes - 1 - k) : 8 * k;
      pending_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    ++nextWord_;
    return std::nullopt;
  }

  // Defines the bytes of the words gathered since the last address or line.
  void Flush() {
    if (!pending_.empty()) builder_.Define(pendingAt_, pending_);
    pending_.clear();
  }

  ImageBuilder& builder_;
  std::optional<unsigned> bits_;
  const bool wordsGiven_ = bits_.has_value();
  ByteOrder order_;
  std::uint64_t nextWord_ = 0;
  std::uint64_t line_ = 0;                    // the number of the line being read
  std::optional<std::uint64_t> commentLine_;  // where the open /* comment started
  std::vector<std::uint8_t> pending_;         // bytes of consecutive words from pendingAt_
  std::uint32_t pendingAt_ = 0;
};

}  // namespace

ReadResult ReadVmemText(std::string_view text, FirmwareImage& image, std::uint8_t fill, const VmemWords& words) {
  ImageBuilder builder;
  ReadResult read = VmemReader(builder, words).Read(text);
  image = std::move(builder).Build(FileFormat::kVmem, fill);
  return read;
}

}  // namespace duomira::image
