#include "image/vmem_reader.h"

#include <optional>
#include <span>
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

constexpr auto kHighHalf = HalfByteTable(kHexDigitValue, 4);
constexpr auto kLowHalf = HalfByteTable(kHexDigitValue, 0);

// The bits of a word that `digits` digits ask for: the narrowest of 8, 16, 32 and 64 that
// holds them.
unsigned BitsForDigits(std::size_t digits) {
  unsigned bits = 8;
  while (bits / 4 < digits) bits *= 2;
  return bits;
}

// A number of the text: its value, its digits, and where it ends.
struct Number {
  std::uint64_t value = 0;
  std::size_t digits = 0;
  std::size_t end = 0;
};

class VmemReader {
 public:
  VmemReader(ImageBuilder& builder, const VmemWords& words)
      : builder_(builder), order_(words.order), bitsGiven_(words.bits.has_value()) {
    if (words.bits) SetBits(*words.bits);
  }

  ReadResult Read(std::string_view text) {
    platform::LineReader lines(text);
    std::string_view line;
    for (std::uint64_t number = 1;; ++number) {
      if (const std::size_t length = DecodeExactLine(lines.Remaining()); length != 0) {
        lines.SkipLine(length);
        continue;
      }
      if (!lines.Next(line)) break;
      line_ = number;
      std::optional<std::string> wrong = ReadLine(line);
      Flush();
      if (wrong) return LoadFailure{number, std::move(*wrong)};
    }
    if (commentLine_) return LoadFailure{commentLine_, "the /* comment that starts here is never closed"};
    return {};
  }

 private:
  void SetBits(unsigned bits) {
    bits_ = bits;
    wordBytes_ = bits / 8;
    words_ = 0x100000000ull / wordBytes_;
  }

  // Lines nearly always come as an "@ADDR" and words of exactly the digits of the word
  // size, one blank between each two and maybe one at the end, ended by a break or the end
  // of the text. Once the word size is known, reads such a line straight from the text and
  // returns its length; returns 0 for any other line (and one whose words run past the
  // address space), which ReadLine then reads, so that every line reads alike on either way.
  std::size_t DecodeExactLine(std::string_view rest) {
    if (bits_ == 0 || commentLine_ || rest.empty()) return 0;
    std::uint64_t word = nextWord_;
    std::size_t k = 0;
    if (rest[0] == '@') {
      std::uint64_t value = 0;
      for (k = 1; k < rest.size() && k <= kMostDigits; ++k) {
        const std::uint8_t digit = kHexDigitValue[static_cast<unsigned char>(rest[k])];
        if (digit == kNotADigit) break;
        value = value << 4 | digit;
      }
      if (k == 1 || (!EndsLine(rest, k) && rest[k] != ' ')) return 0;
      word = value;
      if (!EndsLine(rest, k)) ++k;
    }
    std::size_t used = 0;
    switch (wordBytes_) {
      case 1: k = DecodeWords<1>(rest, k, used); break;
      case 2: k = DecodeWords<2>(rest, k, used); break;
      case 4: k = DecodeWords<4>(rest, k, used); break;
      default: k = DecodeWords<8>(rest, k, used); break;
    }
    const std::uint64_t count = used / wordBytes_;
    if (k == 0 || word > words_ || count > words_ - word) return 0;
    if (used != 0) builder_.Define(static_cast<std::uint32_t>(word * wordBytes_), std::span(exact_).first(used));
    nextWord_ = word + count;
    return k;
  }

  static bool EndsLine(std::string_view rest, std::size_t k) { return k == rest.size() || rest[k] == '\r' || rest[k] == '\n'; }

  // The words of kBytes bytes from `k` to the line's end into exact_, `used` bytes of it;
  // where the line ends, or 0 unless it holds nothing else.
  template <unsigned kBytes>
  std::size_t DecodeWords(std::string_view rest, std::size_t k, std::size_t& used) {
    constexpr std::size_t kDigits = 2 * kBytes;
    const auto* text = reinterpret_cast<const unsigned char*>(rest.data());
    const bool big = order_ == ByteOrder::kBig;
    std::uint16_t seen = 0;
    while (!EndsLine(rest, k)) {
      if (rest.size() - k < kDigits) return 0;
      if (exact_.size() - used < kBytes) exact_.resize(2 * exact_.size() + kMostDigits);
      for (unsigned b = 0; b < kBytes; ++b) {
        const std::uint16_t byte = kHighHalf[text[k + 2 * b]] | kLowHalf[text[k + 2 * b + 1]];
        seen |= byte;
        exact_[used + (big ? b : kBytes - 1 - b)] = static_cast<std::uint8_t>(byte);
      }
      used += kBytes;
      k += kDigits;
      if (EndsLine(rest, k)) break;
      if (text[k] != ' ') return 0;
      ++k;
    }
    return seen < kBadDigit ? k : 0;
  }

  std::optional<std::string> ReadLine(std::string_view line) {
    for (std::size_t k = 0; k < line.size();) {
      if (commentLine_) {
        const std::size_t close = line.find("*/", k);
        if (close == std::string_view::npos) return std::nullopt;
        commentLine_.reset();
        k = close + 2;
        continue;
      }
      const char c = line[k];
      if (IsSpace(c)) {
        ++k;
        continue;
      }
      if (c == '/' && k + 1 < line.size() && line[k + 1] == '/') return std::nullopt;
      if (c == '/' && k + 1 < line.size() && line[k + 1] == '*') {
        commentLine_ = line_;
        k += 2;
        continue;
      }
      const bool address = c == '@';
      const std::size_t from = address ? k + 1 : k;
      if (address && (from == line.size() || IsSpace(line[from]) || line[from] == '/')) {
        return "character " + std::to_string(k + 1) + " is an '@' without an address";
      }
      Number number;
      if (std::optional<std::string> wrong = ReadNumber(line, from, number)) return wrong;
      if (address) {
        Flush();
        nextWord_ = number.value;
      } else if (std::optional<std::string> wrong = TakeWord(number, line.substr(k, number.end - k))) {
        return wrong;
      }
      k = number.end;
    }
    return std::nullopt;
  }

  // The number from `from` to the next white space, "/" or the line's end: hexadecimal digits
  // with "_" between them; why it is none, if it is not.
  static std::optional<std::string> ReadNumber(std::string_view line, std::size_t from, Number& number) {
    std::size_t k = from;
    for (; k < line.size() && !IsSpace(line[k]) && line[k] != '/'; ++k) {
      const char c = line[k];
      const std::uint8_t digit = kHexDigitValue[static_cast<unsigned char>(c)];
      if (digit == kNotADigit) {
        if (c == '_' && k != from) continue;
        const bool unknown = c == 'x' || c == 'X' || c == 'z' || c == 'Z' || c == '?';
        return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(c) +
               (unknown ? ", an unknown bit that no byte can hold" : ", not a hexadecimal digit");
      }
      if (number.value >> 60 != 0) return "the number from character " + std::to_string(from + 1) + " needs more than 64 bits";
      number.value = number.value << 4 | digit;
      ++number.digits;
    }
    if (number.digits == 0)
      return "character " + std::to_string(from + 1) + " is " + QuotedCharacter(line[from]) + ", not a hexadecimal digit";
    number.end = k;
    return std::nullopt;
  }

  std::optional<std::string> TakeWord(const Number& number, std::string_view text) {
    if (bits_ == 0) {
      if (number.digits > kMostDigits) {
        return "the first word has " + std::to_string(number.digits) + " digits, more than the 16 of a 64-bit word";
      }
      SetBits(BitsForDigits(number.digits));
    }
    if (bits_ < 64 && number.value >> bits_ != 0) {
      return "the word " + std::string(text) + " does not fit the words of " + std::to_string(bits_) + " bits" +
             (bitsGiven_ ? "" : ", which the first word's digits ask for (give the word size if they are wider)");
    }
    if (nextWord_ >= words_) return "the word at word address " + std::to_string(nextWord_) + " lies beyond 0xFFFFFFFF";
    const std::size_t at = pending_.size();
    if (at == 0) pendingAt_ = static_cast<std::uint32_t>(nextWord_ * wordBytes_);
    pending_.resize(at + wordBytes_);
    for (unsigned k = 0; k < wordBytes_; ++k) {
      const unsigned shift = order_ == ByteOrder::kBig ? 8 * (wordBytes_ - 1 - k) : 8 * k;
      pending_[at + k] = static_cast<std::uint8_t>(number.value >> shift);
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
  ByteOrder order_;
  const bool bitsGiven_;
  unsigned bits_ = 0;  // 0 until the first word tells it, when not given
  unsigned wordBytes_ = 0;
  std::uint64_t words_ = 0;  // how many such words the address space holds
  std::uint64_t nextWord_ = 0;
  std::uint64_t line_ = 0;                    // the number of the line being read
  std::optional<std::uint64_t> commentLine_;  // where the open /* comment started
  std::vector<std::uint8_t> pending_;         // bytes of consecutive words from pendingAt_
  std::vector<std::uint8_t> exact_;           // room for the bytes of a line read straight from the text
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
