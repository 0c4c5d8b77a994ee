#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::cli {

// What an option's value is: how the parser checks it, and how the help, the manual page
// and the completion describe and offer it.
enum class ValueKind {
  kNone,     // a flag, without a value
  kChoice,   // one of the option's choices, in any letter case, or one of their aliases
  kAddress,  // hexadecimal, 0 to FFFFFFFF, "0x" optional; or one of the option's choices
  kByte,     // hexadecimal, 00 to FF, "0x" optional
  kCount,    // decimal
  kSize,     // decimal or hexadecimal after 0x, K, M or G after it; 1 to 4 GiB
  kFile,     // a file name ("-": standard input or output)
  kText,     // anything else, or what the option's own test accepts
};

// One value of a choice option: the name the help shows and the parser hands on, the other
// names it is known by, and what it means (empty where the name says it).
struct Choice {
  std::string name;
  std::vector<std::string> aliases = {};
  std::string description = {};
};

// What a command found its inputs and output to be, for the options that apply only to
// some of them.
struct Situation {
  struct Input {
    std::string_view operand;  // "FILE1", "INPUT": how the usage names it
    image::FileFormat format;
    bool filled = false;  // a range operation fills addresses with the input's fill
  };
  std::vector<Input> inputs;
  std::optional<image::FileFormat> output;
  bool checksumsInserted = false;  // the fill of a HEX, S-record or ELF input counts in them
};

struct Option;

// Why a given option does not apply to what the command found, as the end of a sentence
// that starts with the option ("applies to a BIN input; FILE2 is HEX"); nullopt where it
// applies.
using Applicability = std::optional<std::string> (*)(const Option& option, const Situation& situation);

// One option of a command, the one place that says all about it.
struct Option {
  std::string name;    // without "--"
  char shortName = 0;  // -q for --quiet; 0: none
  ValueKind kind = ValueKind::kNone;
  std::string valueName = {};  // what the help calls the value: "ADDR", "FORMAT"
  std::vector<Choice> choices = {};
  std::string defaultValue = {};  // taken when the option is not given; empty: none
  std::string description = {};   // sentences the help wraps; ASCII, for the manual page
  // The command's operand (0 for the first) the option is about, for messages and
  // applicability; -1: none.
  int operand = -1;
  // nullptr: it applies wherever it is given.
  Applicability applies = nullptr;
  // For an option of a file block whose value the loader checks with a message of its own
  // ("文件1填充值错误,…"): that message for the block's label. nullptr: the parser's own.
  std::string (*badValueMessage)(std::string_view label) = nullptr;
  // Another option whose value must be one of `neededValues` for this one to apply
  // (--max-lines needs --report lines or csv); empty: none.
  std::string neededOption = {};
  std::vector<std::string> neededValues = {};
  bool repeatable = false;  // may be given more than once; every value is kept
  // Given after an operand, the option applies to that operand alone (the options of each
  // input of merge), as filters follow their input; it cannot come before the first.
  bool perOperand = false;
  // For a text value of a form of its own ("0483:DF11"): whether the value is one the
  // option takes, and what such values are for the message on one it does not ("a device
  // is VID:PID, ..."). nullptr: any text.
  bool (*accepts)(std::string_view value) = nullptr;
  std::string valueRule = {};

  bool TakesValue() const { return kind != ValueKind::kNone; }
};

}  // namespace duomira::cli
