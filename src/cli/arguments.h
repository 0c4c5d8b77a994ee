#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace duomira::cli {

struct Command;
struct Option;

// The arguments of one command, checked against its entry in the command table: the
// operands in order and the value of each option given, as the parser hands it on (a
// choice by its own name whatever alias or letter case was typed, a byte without "0x").
class Arguments;

// The options given for the whole command, or those given after one operand (see
// Option::perOperand), with the command's defaults.
class GivenOptions {
 public:
  explicit GivenOptions(const Command& command) : command_(&command) {}

  bool Has(std::string_view name) const { return given_.find(name) != given_.end(); }
  // The value given, else the option's default.
  std::string Value(std::string_view name) const;
  // Every value given of a repeatable option, in order.
  std::vector<std::string> Values(std::string_view name) const;
  // The options given, by name, for checks that go through all of them.
  const std::map<std::string, std::vector<std::string>, std::less<>>& Given() const { return given_; }

  // Every option given with its value, in the order of the command line, for options whose
  // values act one after the other across options (stamps and insertions).
  const std::vector<std::pair<std::string, std::string>>& InOrder() const { return inOrder_; }

  void Add(const std::string& name, std::string value) {
    inOrder_.emplace_back(name, value);
    given_[name].push_back(std::move(value));
  }

 private:
  const Command* command_;
  std::map<std::string, std::vector<std::string>, std::less<>> given_;
  std::vector<std::pair<std::string, std::string>> inOrder_;
};

class Arguments : public GivenOptions {
 public:
  explicit Arguments(const Command& command) : GivenOptions(command), command_(&command) {}

  std::vector<std::string> operands;

  // The options given after operand k that apply to it alone.
  const GivenOptions& OfOperand(std::size_t k) const;
  // Where the options that follow the last operand given so far go.
  GivenOptions& OfLastOperand();

 private:
  const Command* command_;
  std::vector<GivenOptions> perOperand_;  // by operand; only as far as options were given
  GivenOptions none_{*command_};
};

// A command line refused: the message, a detail line where there is one, whether the
// message is the program's ("duomira-cli: " before it) or a file block's own that stands
// as it is ("文件1填充值错误,…"), and whether the command's usage follows (it does for
// mistakes in the command line's form).
struct UsageProblem {
  std::string message;
  std::string detail = {};
  bool showUsage = true;
  bool blockMessage = false;
};

// Splits args by the command's options: "--name VALUE", "--name=VALUE", "-x VALUE", flags,
// "--" before operands only, "-" an operand. Checks every value by its kind, the number of
// operands and what each option needs of another.
std::variant<Arguments, UsageProblem> ParseArguments(const Command& command, const std::vector<std::string>& args);

// The label of the file block an option is about ("文件1" for the first operand, "文件2"
// for the second), for the block's own messages.
std::string_view BlockLabel(const Option& option);

}  // namespace duomira::cli
