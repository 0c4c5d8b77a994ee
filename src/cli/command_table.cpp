/*
 * Builds duomira-cli's table of commands, the one description the parser, the help and the other
 * parts read: for each command, its summary, help text, operands and options. The entries are
 * assembled from helpers that make the options several commands share (the input block's format,
 * fill and base options, its form options, --strict, --lenient, the common options), with a suffix
 * and an operand index where compare has two inputs. kTable pairs each name with the function that
 * builds its Command. Entry builds an entry at most once, on first use, and stamps the table's
 * name on it. FindCommand, Commands, CommandOfLine and SubcommandWords go through kTable, so a
 * subcommand is simply a name with a space in it.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <optional>

#include "cli/checksum_command.h"
#include "cli/compare_command.h"
#include "cli/convert_command.h"
#include "cli/dump_command.h"
#include "cli/form_option_parsing.h"
#include "cli/help_command.h"
#include "cli/image_edit_options.h"
#include "cli/image_options.h"
#include "cli/info_command.h"
#include "cli/merge_command.h"
#include "cli/option_checks.h"
#include "cli/option_values.h"
#include "compare/compare_mode.h"
#include "image/block_messages.h"
#include "image/format_table.h"

namespace duomira::cli {

// A linear search by the full name without its dashes. The first option with that name is
// returned, so a later option of the same name could never be found.
const Option* Command::FindOption(std::string_view name) const {
  for (const Option& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A shortName of 0 marks an option with no letter, so a request for '\0' matches none of them.
const Option* Command::FindShortOption(char name) const {
  for (const Option& option : options) {
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

namespace {

// Other names the formats are known by in tools of the trade (objcopy's among them).
std::vector<std::string> FormatAliases(std::string_view format) {
  // Each alias becomes a Choice alias of that format, so the parser accepts "ihex" for --format
  // hex. A format not listed here has none.
  if (format == "bin") return {"binary"};
  if (format == "hex") return {"ihex"};
  if (format == "srec") return {"s-record", "motorola"};
  if (format == "dfuse") return {"dfu"};
  if (format == "vmem") return {"verilog"};
  return {};
}

// The formats of the format table that it can write when `written`, else those it reads.
std::vector<Choice> FormatChoices(bool written) {
  // When `written`, the formats whose entry has a write function are kept; otherwise those whose
  // entry is readable. The table's own order is kept.
  std::vector<Choice> choices;
  for (const image::FormatEntry& entry : image::Formats()) {
    if (written ? entry.write != nullptr : entry.readable())
      choices.push_back({std::string(entry.name), FormatAliases(entry.name)});
  }
  return choices;
}

std::vector<Choice> InputFormatChoices() {
  std::vector<Choice> choices = FormatChoices(false);
  // auto, the default of every input format option, is put before the table's formats.
  choices.insert(choices.begin(), Choice{"auto"});
  return choices;
}

// The options of a command's input file block. `suffix` tells the blocks of compare apart
// ("1", "2"); `of` names the input in the descriptions.
Option FormatOption(const std::string& suffix, int operand, const std::string& of) {
  // A suffix of "1" gives --format1. The operand index ties the option to its input, for the block
  // label and for the per-operand handling.
  return {
      .name = "format" + suffix,
      .kind = ValueKind::kChoice,
      .valueName = "FORMAT",
      .choices = InputFormatChoices(),
      .defaultValue = "auto",
      .description = "How " + of +
                     " is read. auto: in the format its extension names, a file with another extension as ELF, "
                     "UF2 or DfuSe when it starts with their magic bytes, as TI-TXT when it starts with a section address and as "
                     "BIN otherwise; standard input and pipes by their content. A format's name forces that "
                     "format.",
      .operand = operand};
}

Option FillOption(const std::string& suffix, int operand, const std::string& of, const std::string& use, Applicability applies) {
  // The value is a byte, 00 unless given. A bad value is reported by BadFillMessage in the block's
  // own words, as CheckValue does for any option with a badValueMessage.
  return {.name = "fill" + suffix,
          .kind = ValueKind::kByte,
          .valueName = "XX",
          .defaultValue = "00",
          .description = "The byte that stands for the addresses " + of +
                         " leaves undefined, where it is of a form other than BIN: " + use + ".",
          .operand = operand,
          .applies = applies,
          .badValueMessage = image::BadFillMessage};
}

Option BaseOption(const std::string& suffix, int operand, const std::string& description, Applicability applies,
                  std::vector<Choice> named = {}) {
  // `named` adds words an address may also be, such as convert's "lowest". Without them, only an
  // address is accepted.
  return {.name = "base" + suffix,
          .kind = ValueKind::kAddress,
          .valueName = "ADDR",
          .choices = std::move(named),
          .defaultValue = "0",
          .description = description,
          .operand = operand,
          .applies = applies,
          .badValueMessage = image::BadBaseMessage};
}

// The options of an input's form beyond its format: the UF2 family, the DfuSe target, the
// words of a Verilog memory file; `suffix`, `operand` and `of` as above. Where the command
// writes (convert), the UF2 family and the Verilog words are the output's as well.
std::vector<Option> InputFormOptions(const std::string& suffix, int operand, const std::string& of, bool written) {
  using image::FileFormat;
  // When the command writes, the UF2 and Verilog options are given the place kInputOrOutput, since
  // they also describe the output; DfuSe's target stays an input matter either way.
  const Applicability uf2 =
      written ? AppliesTo<FileFormat::kUf2, FormPlace::kInputOrOutput> : AppliesTo<FileFormat::kUf2, FormPlace::kInput>;
  const Applicability vmem =
      written ? AppliesTo<FileFormat::kVmem, FormPlace::kInputOrOutput> : AppliesTo<FileFormat::kVmem, FormPlace::kInput>;
  const std::vector<Choice> families = Uf2FamilyChoices();
  std::vector<std::string> familyNames;
  // The family names come from the same choices the option accepts, so the description lists
  // exactly the names it knows.
  for (const Choice& family : families) familyNames.push_back(family.name);
  const std::string readFamily =
      "From a UF2 file of several families, " + of + " is read as the blocks of this one; a file of one family needs none.";
  // Four options, in this order: the UF2 family, the DfuSe target, and the Verilog word width and
  // byte order. The kText options are checked by their accepts function and explain themselves
  // with valueRule, while the kChoice ones are checked against their choices.
  return {
      {.name = "uf2-family" + suffix,
       .kind = ValueKind::kText,
       .valueName = "FAMILY",
       .choices = families,
       .description = "A UF2 family: its ID in hexadecimal or a common name: " + ListOfNames(familyNames) + ". " + readFamily +
                      (written ? " A UF2 output names this family in every block, else the family INPUT was read "
                                 "with; from another form it needs one."
                               : ""),
       .operand = operand,
       .applies = uf2,
       .accepts = IsUf2Family,
       .valueRule = "a UF2 family is its ID in hexadecimal, 0 to FFFFFFFF, with or without 0x, or a common name "
                    "such as RP2040, SAMD51 or NRF52840"},
      {.name = "dfuse-target" + suffix,
       .kind = ValueKind::kText,
       .valueName = "ALT",
       .description = "Read only the targets of alternate setting ALT (0 to 255) of " + of +
                      ", a DfuSe file; without it every target is read, where no two share an address.",
       .operand = operand,
       .applies = AppliesTo<FileFormat::kDfuse, FormPlace::kInput>,
       .accepts = IsAlternateSetting,
       .valueRule = "an alternate setting is decimal, 0 to 255"},
      {.name = "vmem-word" + suffix,
       .kind = ValueKind::kChoice,
       .valueName = "BITS",
       .choices = {{"8"}, {"16"}, {"32"}, {"64"}},
       .description = std::string("The bits of a Verilog memory file's words, whose addresses count words: read, "
                                  "the width of the file's first word unless given") +
                      (written ? "; written, 32 unless given." : "."),
       .operand = operand,
       .applies = vmem},
      {.name = "vmem-order" + suffix,
       .kind = ValueKind::kChoice,
       .valueName = "ORDER",
       .choices = {{"big", {}, "the byte at the lowest address is the word's most significant, as srec_cat has it"},
                   {"little", {}, "the byte at the lowest address is the word's least significant"}},
       .defaultValue = "big",
       .description = "The byte order of a Verilog memory file's words:",
       .operand = operand,
       .applies = vmem},
  };
}

// The options of a command's output form beyond its format.
std::vector<Option> OutputFormOptions() {
  using image::FileFormat;
  // Options of the output alone, with no suffix or operand. --dfuse-device has no default, so its
  // value is empty unless typed, and --c-array is "runs" unless given.
  return {
      {.name = "dfuse-device",
       .kind = ValueKind::kText,
       .valueName = "DEVICE",
       .description = "The USB vendor and product IDs, hexadecimal, that a DfuSe output's suffix names: VID:PID, "
                      "those INPUT named, else 0483:DF11 (the STM32 system bootloader).",
       .applies = AppliesTo<FileFormat::kDfuse, FormPlace::kOutput>,
       .accepts = IsUsbIds,
       .valueRule = "a device is VID:PID, each hexadecimal 0 to FFFF, such as 0483:DF11"},
      {.name = "c-array",
       .kind = ValueKind::kChoice,
       .valueName = "LAYOUT",
       .choices = {{"runs", {}, "a const uint8_t array per run of defined bytes, each with its address and length"},
                   {"filled", {}, "one array from the lowest address to the highest, the fill in every gap"}},
       .defaultValue = "runs",
       .description = "How a C array output holds the image (a header, .h, with static arrays and a guard):",
       .applies = AppliesTo<FileFormat::kCArray, FormPlace::kOutput>},
  };
}

// An option of the commands that load files, beside --strict.
Option LenientOption() {
  // A flag, taking no value, that applies only where some input is Intel HEX (kAnyInput), so both
  // of compare's inputs are covered by the one option.
  return {.name = "lenient",
          .description =
              "Read Intel HEX as other tools do: lower-case digits, blank lines and blanks after a record "
              "are accepted, with a warning that counts the lines of each. Without it they make the load "
              "fail, as the Intel HEX rules have it.",
          .applies = AppliesTo<image::FileFormat::kHex, FormPlace::kAnyInput>};
}

// The options in the order of the lists given.
std::vector<Option> Joined(std::initializer_list<std::vector<Option>> lists) {
  // The lists are joined in order with nothing removed, so a name in two lists stays twice and
  // FindOption would only ever see the first.
  std::vector<Option> joined;
  for (const std::vector<Option>& list : lists) joined.insert(joined.end(), list.begin(), list.end());
  return joined;
}

Option HelpOption() {
  // The only option here with both a long name and -h; the name comes from kHelpOption, so the
  // parser and cli.cpp test the same string.
  return {.name = std::string(kHelpOption), .shortName = 'h', .description = "Describe the command and its options."};
}

// The option of the commands that load files.
Option StrictOption() {
  // A flag with no applicability limit, since every loaded form can give warnings.
  return {.name = "strict",
          .description =
              "Make a load that has doubts about its file (the warnings it prints: no end record, records "
              "after the end, an address record ignored, records that overwrite others) fail as a file that "
              "cannot be read does, with exit status 2."};
}

// The options every command of work takes.
std::vector<Option> CommonOptions() {
  // --quiet, --encoding, --language and --help, whose names are the constants cli.cpp reads before
  // and after parsing. --encoding has no default, so an encoding not typed leaves RunCli's
  // platform default in place, while the language falls back to zh.
  return {
      {.name = std::string(kQuietOption),
       .shortName = 'q',
       .description = "Print no report and no hints: the exit status alone tells the outcome, as with cmp -s. "
                      "Errors still go to standard error."},
      {.name = std::string(kEncodingOption),
       .kind = ValueKind::kChoice,
       .valueName = "ENCODING",
       .choices = {{"utf-8", {"utf8"}}, {"gbk", {"cp936"}}},
       .description = "The encoding of standard output and standard error: utf-8, or gbk (the default on Windows "
                      "for a console set to code page 936). A system without GBK conversion refuses gbk."},
      {.name = std::string(kLanguageOption),
       .kind = ValueKind::kChoice,
       .valueName = "LANG",
       .choices = {{"zh", {"zh-cn", "chinese"}}, {"en", {"english"}}},
       .defaultValue = "zh",
       .description = "The language of the messages and the text reports: zh, Chinese, or en, English. CSV and JSON "
                      "are the same in both."},
      HelpOption(),
  };
}

std::vector<Option> WithCommonOptions(std::vector<Option> options) {
  // The common options are appended after the command's own, so they come last in its list.
  for (Option& common : CommonOptions()) options.push_back(std::move(common));
  return options;
}

// The option naming the ELF file whose symbols name an input's addresses.
Option SymbolsOption(const std::string& suffix, int operand, const std::string& of) {
  // A kFile value, tied by suffix and operand to one input. compare also uses operand -1 for an
  // unsuffixed option covering both inputs.
  return {.name = "symbols" + suffix,
          .kind = ValueKind::kFile,
          .valueName = "ELF",
          .description = "The ELF file of the build whose symbols name the addresses of " + of +
                         " in the reports, and which sym: and sec: ranges look up. An ELF input brings its own.",
          .operand = operand};
}

std::vector<Choice> CompareModeChoices() {
  // Three sentences read by the index of compare::kCompareModeNames, so that array needs exactly
  // three names, in the order of these meanings.
  const char* const meanings[] = {
      "compare only the addresses the image of the other form defines",
      "also list every address it leaves undefined, as empty",
      "compare every address, its fill standing for the ones it leaves undefined",
  };
  std::vector<Choice> choices;
  for (std::size_t k = 0; k < compare::kCompareModeNames.size(); ++k) {
    // Each mode's name from compare, with no aliases and its meaning for the help.
    choices.push_back({std::string(compare::kCompareModeNames[k]), {}, meanings[k]});
  }
  return choices;
}

Command CompareCommand() {
  // One text shared by both fill options, so --fill1 and --fill2 describe the same use.
  const std::string fillUse = "compared where --mode filled asks for it, and in the checksums of the summary and json reports";
  // FILE1 and FILE2 are both required. Each input-block option comes twice, the suffix "1" with
  // operand 0 and "2" with operand 1, so a bad --fill2 is reported in the second block's words.
  // The unsuffixed --symbols gets operand -1. --max-lines, --with-lines and --with-symbols name
  // --report and the values they need, which the parser checks after the walk. Only --ignore and
  // --ignore-file are repeatable; every other option given twice is refused.
  return {
      .summary = "compare two images byte by byte and list every differing address",
      .description =
          "Compares the two images byte by byte over the addresses both cover and prints one line per differing "
          "address: the address, the byte of FILE1, the byte of FILE2. Two BIN files are compared everywhere; two "
          "files of the other forms where both define a byte, and an address that only one defines shows as empty "
          "in the other's column. When such a file meets a BIN file, --mode decides. When the address ranges "
          "differ, three lines after the report say so and give both ranges.\n\n"
          "Exit status 0 when nothing differs, 1 when a byte or the address ranges differ, 2 on any error.",
      .operands = {{"FILE1"}, {"FILE2"}},
      .options = WithCommonOptions(Joined(
          {{
               FormatOption("1", 0, "FILE1"),
               FormatOption("2", 1, "FILE2"),
               FillOption("1", 0, "FILE1", fillUse, AppliesToRecordsInput),
               FillOption("2", 1, "FILE2", fillUse, AppliesToRecordsInput),
               BaseOption("1", 0, "The address of FILE1's first byte, where FILE1 is read as BIN.", AppliesToBinInput),
               BaseOption("2", 1, "The address of FILE2's first byte, where FILE2 is read as BIN.", AppliesToBinInput),
           },
           InputFormOptions("1", 0, "FILE1", false),
           InputFormOptions("2", 1, "FILE2", false),
           {
               {.name = "mode",
                .kind = ValueKind::kChoice,
                .valueName = "MODE",
                .choices = CompareModeChoices(),
                .defaultValue = "used",
                .description = "How a BIN image meets an image of another form, which may leave addresses undefined:",
                .applies = AppliesWhereKindsDiffer},
               {.name = "report",
                .kind = ValueKind::kChoice,
                .valueName = "FORM",
                .choices = {{"lines", {}, "a line per differing address, as above"},
                            {"ranges", {}, "a line per range of consecutive differing addresses, then the totals"},
                            {"summary",
                             {},
                             "one fact a line: the totals, the first and last difference, each file's "
                             "format, size, address range, CRC-32 and SHA-256"},
                            {"json", {}, "one JSON document: the inputs, their facts, the totals and the ranges"},
                            {"csv", {}, "a record per differing address (RFC 4180): address, both bytes, kind"},
                            {"symbols",
                             {},
                             "a line per function or variable that changed, moved, was added or removed, with how many of "
                             "its bytes differ; then the differences no symbol covers, by section; then the totals"}},
                .defaultValue = "lines",
                .description = "The form of the report; the exit status is the same in each:"},
               {.name = "max-lines",
                .kind = ValueKind::kCount,
                .valueName = "N",
                .description = "List at most N differing addresses, then say how many more there were (in the csv "
                               "form on standard error, so that the records stay data).",
                .neededOption = "report",
                .neededValues = {"lines", "csv"}},
               {.name = "with-lines",
                .description = "Add every differing address to the JSON document.",
                .neededOption = "report",
                .neededValues = {"json"}},
               {.name = "with-symbols",
                .description = "End each line of the lines report with the function or variable the address belongs to "
                               "in each build (main+0x1C; a section and offset where no symbol covers it).",
                .neededOption = "report",
                .neededValues = {"lines"}},
               {.name = "span",
                .kind = ValueKind::kChoice,
                .valueName = "SPAN",
                .choices = {{"common", {}, "the addresses both images cover, as above"},
                            {"union",
                             {},
                             "every address either image covers, so that a build can be verified against a read-back "
                             "of the whole flash: where an image leaves an address undefined, the fill given with "
                             "--fill1 or --fill2 stands in for it (also between two HEX files, whatever --mode says); "
                             "without a fill the address differs as defined by the other file alone. Differing address "
                             "ranges are then no difference of their own"}},
                .defaultValue = "common",
                .description = "Which addresses are compared:"},
               SymbolsOption("1", 0, "FILE1"),
               SymbolsOption("2", 1, "FILE2"),
               SymbolsOption("", -1, "both inputs, where --symbols1 or --symbols2 does not name another"),
               {.name = "ignore",
                .kind = ValueKind::kText,
                .valueName = "RANGE",
                .description = "Leave the addresses of RANGE out of the comparison: A..B (both included), A+LENGTH "
                               "(hexadecimal), sym:NAME (the symbol's bytes in each build that has it, and for initialised "
                               "data also its initial value in flash) or sec:NAME (the section's bytes where the image "
                               "holds them). Ignored addresses are no differences; every report says how many bytes in how "
                               "many ranges were ignored, and how many of them differ. May be given more than once.",
                .repeatable = true},
               {.name = "ignore-file",
                .kind = ValueKind::kFile,
                .valueName = "FILE",
                .description = "Ignore each RANGE that FILE lists, one a line; # starts a comment. - reads them from "
                               "standard input, where no input file is read from it.",
                .repeatable = true},
               StrictOption(),
               LenientOption(),
           },
           RangeOptions("1", 0, "FILE1"),
           RangeOptions("2", 1, "FILE2")})),
      .run = RunCompare,
  };
}

Command ConvertCommand() {
  // INPUT and OUTPUT are both required, and the fill and base options are unsuffixed with operand
  // 0. --to has no default, so Value gives an empty string when it is not typed. The input's form
  // options are built with written set, since the UF2 family and the Verilog word also shape the
  // output. MaxGapOption gets an empty default, which its text describes as no limit.
  return {
      .summary = "write an image in another file form",
      .description =
          "Reads INPUT and writes its image to OUTPUT in the form --to names; without --to, in the form OUTPUT's "
          "extension names, and as BIN for .bin and for an extension that names no format. A file is replaced only "
          "once it has been written completely: on any error it stays as it was. A symbolic link stays and the "
          "file it names is replaced; standard output (-), FIFOs, character devices and sockets are written as "
          "streams.\n\n"
          "Before it is written, --insert-checksum, --stamp, --stamp-string and --stamp-length write fields into the "
          "image, one after the other in the order given, so that a checksum covers a length stamped before it; "
          "each field written is told on standard error. A field is refused where it meets defined bytes other than "
          "--placeholder, unless --force.\n\n"
          "Exit status 0 on success, 2 on any error.",
      .operands = {{"INPUT"}, {"OUTPUT"}},
      .options = WithCommonOptions(
          Joined({{
                      {.name = "to",
                       .kind = ValueKind::kChoice,
                       .valueName = "FORMAT",
                       .choices = FormatChoices(true),
                       .description =
                           "The form OUTPUT is written in. bin: every address from --base up to the highest, the fill in every "
                           "gap. hex: Intel HEX records of at most 16 bytes, extended linear address records, the end record. "
                           "srec: Motorola S-records, the smallest record type that holds the highest address. uf2: 512-byte "
                           "blocks of 256 bytes for each aligned 256-byte stretch that holds a defined byte, the fill in the "
                           "rest, for the family of --uf2-family. dfuse: a DfuSe file, an element per run, the DFU suffix with "
                           "its CRC. ti-txt: a section address before each run, 16 bytes a line, q at the end. vmem: a Verilog "
                           "memory file for "
                           "$readmemh, words of --vmem-word bits whose addresses count words. c-array: C source (.c) or a "
                           "header (.h) that compiles, see --c-array. hexdump: 16 bytes a line with the address and ASCII, "
                           "the stretches left undefined folded. Outputs other than BIN hold only the defined bytes, but for "
                           "UF2 and Verilog, which write whole blocks and words."},
                      FormatOption("", 0, "INPUT"),
                      FillOption("", 0, "INPUT",
                                 "written into the gaps of a BIN output or a filled C array and into the rest of UF2 "
                                 "blocks and Verilog words",
                                 AppliesToRecordsInputWrittenWithFill),
                      BaseOption("", 0,
                                 "The address of a BIN input's first byte, and where a BIN output starts: 0 by default, so "
                                 "that an image at 08000000 gives a file of more than 128 MiB; lowest starts it at the image's "
                                 "lowest address. An address above the lowest one is refused, since bytes would be lost.",
                                 AppliesToBinInputOrOutput, {{"lowest"}}),
                  },
                  InputFormOptions("", 0, "INPUT", true),
                  OutputFormOptions(),
                  {
                      StrictOption(),
                      LenientOption(),
                      {.name = "symbols",
                       .kind = ValueKind::kFile,
                       .valueName = "ELF",
                       .description = "The ELF file of INPUT's build, whose symbols and sections the ranges of --crop, "
                                      "--exclude and --fill-range may name: sym:NAME, sec:NAME. An ELF input brings its own.",
                       .operand = 0},
                  },
                  ImageEditOptions(),
                  RangeOptions("", 0, "INPUT"),
                  LayoutOptions(),
                  {MaxGapOption("",
                                "Refuse a BIN output that would fill a gap of more than SIZE bytes (see merge); no "
                                "limit unless given.")}})),
      .run = RunConvert,
  };
}

// The forms merge writes: those of a release image.
std::vector<Choice> MergeOutputChoices() {
  // The writable formats are narrowed to bin, hex and srec. A format missing from
  // FormatChoices(true) cannot come back here.
  std::vector<Choice> choices = FormatChoices(true);
  std::erase_if(choices,
                [](const Choice& choice) { return choice.name != "bin" && choice.name != "hex" && choice.name != "srec"; });
  return choices;
}

// The options of each input of merge: they follow the input they apply to.
std::vector<Option> MergeInputOptions() {
  std::vector<Option> options = {
      FormatOption("", 0, "the input"),
      FillOption("", 0, "the input", "used by its --fill-range, --pad-to and --align", AppliesToRecordsInput),
      BaseOption("", 0, "The address of the input's first byte, where it is read as BIN.", AppliesToBinInput),
  };
  // The input's form options are built with written false, because merge's output is never UF2 or
  // Verilog.
  for (Option& option : InputFormOptions("", 0, "the input", false)) options.push_back(std::move(option));
  options.push_back(LenientOption());
  for (Option& option : RangeOptions("", 0, "the input", true)) options.push_back(std::move(option));
  // Every option in this list becomes per-operand, so the parser files each under the input it
  // follows and refuses one before the first input; each input may then take its own --format or
  // --base once.
  for (Option& option : options) option.perOperand = true;
  return options;
}

Command MergeCommand() {
  // One operand, "INPUT...", required and repeated: at least one input and any number more. The
  // output is the option -o, not an operand, so the parser does not count it. --output-base and
  // --gap-fill apply only to a BIN output, and --max-gap defaults to 16M.
  return {
      .summary = "merge several images into one release image",
      .description =
          "Reads every INPUT, does the range operations that follow it on the command line (an option of an input "
          "follows that input, before the next one), and writes the bytes of all of them as one image to the file "
          "-o names, in the form --to names or its extension names. Where inputs overlap, --overlap decides; every "
          "overlap is told on standard error in one run, as a range with both inputs (and the line of each one's "
          "record, for HEX and S-record) and how many of its bytes are equal and how many conflict. The image "
          "keeps the start address (HEX 03/05, S7/S8/S9, ELF entry) of the first input that gives one; inputs that "
          "give another are named with both values. A BIN output never fills a gap of more than --max-gap bytes: the gap is "
          "named, "
          "with the inputs on either side, and nothing is written.\n\n"
          "Exit status 0 on success, 2 on any error (conflicting overlaps among them).",
      .operands = {{"INPUT...", ValueKind::kFile, false, true}},
      .options = WithCommonOptions(Joined({
          {
              {.name = "output",
               .shortName = 'o',
               .kind = ValueKind::kFile,
               .valueName = "OUTPUT",
               .description = "The file to write (- for standard output); required."},
              {.name = "to",
               .kind = ValueKind::kChoice,
               .valueName = "FORMAT",
               .choices = MergeOutputChoices(),
               .description = "The form OUTPUT is written in, as convert writes it; without --to, the one its "
                              "extension names, BIN for any other."},
              {.name = "overlap",
               .kind = ValueKind::kChoice,
               .valueName = "POLICY",
               .choices = {{"equal", {}, "overlapping bytes must be equal; conflicting ones refuse the merge"},
                           {"later", {}, "the later input's bytes win"},
                           {"earlier", {}, "the earlier input's bytes win"}},
               .defaultValue = "equal",
               .description = "What happens where inputs overlap:"},
              {.name = "output-base",
               .kind = ValueKind::kAddress,
               .valueName = "ADDR",
               .choices = {{"lowest"}},
               .defaultValue = "0",
               .description = "Where a BIN output starts: 0 by default, or lowest: the image's lowest address.",
               .applies = AppliesTo<image::FileFormat::kBin, FormPlace::kOutput>},
              {.name = "gap-fill",
               .kind = ValueKind::kByte,
               .valueName = "XX",
               .defaultValue = "00",
               .description = "The byte a BIN output holds where no input defines one.",
               .applies = AppliesTo<image::FileFormat::kBin, FormPlace::kOutput>},
              MaxGapOption("16M",
                           "The largest gap a BIN output may fill; a larger one (a merge of flash and RAM, an "
                           "output base far below the image) is an error that names the gap. Raise it to write "
                           "such a file all the same."),
              StrictOption(),
          },
          MergeInputOptions(),
          LayoutOptions(),
          ImageEditOptions(),
      })),
      .run = RunMerge,
  };
}

Command InfoCommand() {
  // A single required FILE, with unsuffixed block options for operand 0. --report chooses between
  // summary and json, with summary as the default.
  return {
      .summary = "tell an image's format, size, address ranges and checksums",
      .description =
          "Loads FILE and prints its facts, one a line: the file, its format, its defined bytes, its runs of "
          "consecutive addresses, its address range, CRC-32 and SHA-256 (of the image as a BIN from its "
          "lowest to its highest address, the fill in the gaps); then each run; then, where the build's symbols are "
          "known, what they cover.\n\n"
          "Exit status 0 when the file loads, 2 on any error.",
      .operands = {{"FILE"}},
      .options = WithCommonOptions(
          Joined({{
                      FormatOption("", 0, "FILE"),
                      FillOption("", 0, "FILE", "counted in the checksums", AppliesToRecordsInput),
                      BaseOption("", 0, "The address of FILE's first byte, where FILE is read as BIN.", AppliesToBinInput),
                  },
                  InputFormOptions("", 0, "FILE", false),
                  {
                      {.name = "report",
                       .kind = ValueKind::kChoice,
                       .valueName = "FORM",
                       .choices = {{"summary", {}, "one fact a line, then the runs"},
                                   {"json", {}, "one JSON object with the facts and a list of the runs"}},
                       .defaultValue = "summary",
                       .description = "The form of the facts:"},
                      {.name = "symbols",
                       .kind = ValueKind::kFile,
                       .valueName = "ELF",
                       .description = "The ELF file of FILE's build: the facts end with how many functions and variables "
                                      "it has and a line per section (where it runs, its size, its symbols, where the "
                                      "initial values of data lie). An ELF file brings its own.",
                       .operand = 0},
                      StrictOption(),
                      LenientOption(),
                  }})),
      .run = RunInfo,
  };
}

Command DumpCommand() {
  // Like info's FILE options but with no fill option, since a gap is shown blank rather than
  // filled. Its own --range is kText, so the parser only checks that a value is present and leaves
  // reading it as a range to the command.
  return {
      .summary = "print an image as a hex dump with addresses and ASCII",
      .description =
          "Loads FILE and prints its bytes 16 a line, the lines aligned to 16: the address, the bytes in two groups "
          "of 8, the same bytes as ASCII between bars (a dot for a byte that is no printable character). An "
          "address FILE leaves undefined is blank; whole lines without a defined address between two lines with "
          "one fold into one line that gives the stretch and its size, as the window's side-by-side view folds "
          "them.\n\n"
          "Exit status 0 when the file loads, 2 on any error.",
      .operands = {{"FILE"}},
      .options = WithCommonOptions(
          Joined({{
                      {.name = "range",
                       .kind = ValueKind::kText,
                       .valueName = "RANGE",
                       .description = "Only the addresses of RANGE: FIRST..LAST (both included) or FIRST+LENGTH, hexadecimal."},
                      FormatOption("", 0, "FILE"),
                      BaseOption("", 0, "The address of FILE's first byte, where FILE is read as BIN.", AppliesToBinInput),
                  },
                  InputFormOptions("", 0, "FILE", false),
                  {
                      StrictOption(),
                      LenientOption(),
                  }})),
      .run = RunDump,
  };
}

// The options of the checksum commands that say what is covered and by which algorithm.
Option AlgorithmOption(bool repeatable, std::string defaultValue) {
  // Repeatable for checksum, where RunChecksum reads every value, and single for verify. verify
  // passes an empty default, so Value cannot supply one and RunChecksumVerify tests Has instead.
  return {.name = "algorithm",
          .kind = ValueKind::kText,
          .valueName = "NAME",
          .defaultValue = std::move(defaultValue),
          .description =
              "The algorithm, by its name or an alias in any letter case (CRC-32, CRC-16/CCITT-FALSE, "
              "CRC-16/MODBUS, CRC-32/MPEG-2, CRC-8/SMBUS, CRC-32/STM32, SUM-8/NEG, FLETCHER-16, ADLER-32, "
              "SHA-256, ...; checksum --list lists them all), or a CRC model by its parameters: "
              "width=32 poly=0x04c11db7 init=0xffffffff refin=false refout=false xorout=0 (check= and "
              "residue= are checked where given)." +
              std::string(repeatable ? " Repeat it for several values in one pass." : ""),
          .repeatable = repeatable};
}

std::vector<Option> CoverageOptions() {
  // Shared by all three checksum commands. --range is kText and is read by LoadCovered, while
  // --fill is a byte whose bad value is reported in the block's words.
  return {
      {.name = "range",
       .kind = ValueKind::kText,
       .valueName = "RANGE",
       .description = "The addresses covered, both ends included: A..B, A+LENGTH (hexadecimal). By default the image "
                      "from its lowest to its highest address, the bytes 'convert --to bin --base lowest' writes."},
      {.name = "fill",
       .kind = ValueKind::kByte,
       .valueName = "XX",
       .defaultValue = "00",
       .description = "The byte that stands for an address of the range FILE leaves undefined: the gaps of a HEX, "
                      "S-record or ELF file and what a range reaches beyond the file. The output counts them.",
       .badValueMessage = image::BadFillMessage},
      FormatOption("", 0, "FILE"),
      BaseOption("", 0, "The address of FILE's first byte, where FILE is read as BIN.", AppliesToBinInput),
  };
}

std::vector<Option> ChecksumOptions(std::vector<Option> own) {
  // The command's own options come first, then coverage, input form, --strict and --lenient, and
  // finally the common options.
  return WithCommonOptions(
      Joined({own, CoverageOptions(), InputFormOptions("", 0, "FILE", false), {StrictOption(), LenientOption()}}));
}

// An address option with no default, so each command that uses it tests Has for it.
Option AtOption(const std::string& description) {
  return {.name = "at", .kind = ValueKind::kAddress, .valueName = "ADDR", .description = description};
}

Command ChecksumCommand() {
  // FILE is optional so that --list needs none; RunChecksum then refuses a missing FILE itself
  // when --list is absent.
  return {
      .summary = "compute an image's CRCs, sums, Fletcher, Adler-32 or SHA-256",
      .description =
          "Computes each algorithm's value over the range of FILE's image and prints it after the range, the count "
          "of bytes covered and how many of them the fill stood for. All algorithms take the bytes in one pass; a "
          "gap costs a CRC a few steps however large it is. With --list, prints every algorithm instead: name, "
          "check value (of the ASCII bytes 123456789), parameters and aliases.\n\n"
          "checksum verify and checksum identify check a value that the image holds.\n\n"
          "Exit status 0 on success, 2 on any error.",
      .operands = {{"FILE", ValueKind::kFile, true}},
      .options = ChecksumOptions({
          AlgorithmOption(true, "CRC-32"),
          {.name = "list", .description = "List the algorithms with their parameters and check values."},
      }),
      .run = RunChecksum,
  };
}

Command ChecksumVerifyCommand() {
  // FILE is required. --endian accepts le and be as aliases and defaults to little.
  return {
      .summary = "check the checksum an image holds at an address",
      .description =
          "Reads the value FILE's image holds at --at, as wide as the algorithm's value and in the byte order "
          "--endian names, computes the algorithm's value over the range without those bytes and compares the two; "
          "prints both.\n\n"
          "Exit status 0 when they match, 1 when they do not, 2 on any error (the value's bytes not all defined "
          "among them).",
      .operands = {{"FILE"}},
      .options = ChecksumOptions({
          AlgorithmOption(false, ""),
          AtOption("The address of the stored value."),
          {.name = "endian",
           .kind = ValueKind::kChoice,
           .valueName = "ORDER",
           .choices = {{"little", {"le"}}, {"big", {"be"}}},
           .defaultValue = "little",
           .description = "The byte order of the stored value."},
      }),
      .run = RunChecksumVerify,
  };
}

Command ChecksumIdentifyCommand() {
  // --width is a count defaulting to 4 and --value is text, checked by RunChecksumIdentify through
  // ValueBytes.
  return {
      .summary = "find the algorithms that give a value an image holds",
      .description =
          "Computes every algorithm of checksum --list over the range of FILE's image and prints those whose value "
          "the stored bytes hold, read as a little- or a big-endian number, with the byte orders that match. The "
          "bytes are those at --at (left out of the range) or the --value given.\n\n"
          "Exit status 0 when an algorithm gives the value, 1 when none does, 2 on any error.",
      .operands = {{"FILE"}},
      .options = ChecksumOptions({
          AtOption("The address of the stored value, which is left out of the range."),
          {.name = "width",
           .kind = ValueKind::kCount,
           .valueName = "N",
           .defaultValue = "4",
           .description = "The bytes of the stored value at --at: 1 to 8, or 32 for a SHA-256 digest."},
          {.name = "value",
           .kind = ValueKind::kText,
           .valueName = "V",
           .description = "The stored value, in hexadecimal, with or without 0x: two digits a byte, most "
                          "significant first."},
      }),
      .run = RunChecksumIdentify,
  };
}

Command HelpCommand() {
  // Both operands are optional choices, so "help" alone is accepted. The only option is --help,
  // with none of the common options.
  return {
      .summary = "describe a command and its options",
      .description =
          "Describes COMMAND (or its SUBCOMMAND: help checksum verify) and its options, as COMMAND --help "
          "does; without COMMAND, lists the commands.",
      .operands = {{"COMMAND", ValueKind::kChoice, true}, {"SUBCOMMAND", ValueKind::kChoice, true}},
      .options = {HelpOption()},
      .run = RunHelp,
  };
}

// Each command's name beside the function that builds its entry, in the order of the list
// of commands. An entry is built when it is first asked for: building them all, options and
// help texts, took 2 ms of every start of a command line here.
struct TableEntry {
  // The name as typed, with a space before a subcommand's word.
  std::string_view name;
  // Returns the Command without its name, which Entry fills in.
  Command (*build)();
};
// The order of this array is the order Commands returns. A subcommand's row is its parent's name,
// a space and its word, which SubcommandWords and CommandOfLine rely on.
constexpr TableEntry kTable[] = {
    {"compare", CompareCommand},
    {"convert", ConvertCommand},
    {"merge", MergeCommand},
    {"info", InfoCommand},
    {"dump", DumpCommand},
    {"checksum", ChecksumCommand},
    {"checksum verify", ChecksumVerifyCommand},
    {"checksum identify", ChecksumIdentifyCommand},
    {"help", HelpCommand},
};

// index must be a row of kTable. built and once are statics with one slot per row, and call_once
// builds a row at most once, even when several threads ask at the same moment.
const Command& Entry(std::size_t index) {
  static std::array<std::optional<Command>, std::size(kTable)> built;
  static std::array<std::once_flag, std::size(kTable)> once;
  std::call_once(once[index], [index] {
    built[index] = kTable[index].build();
    // The builders leave .name empty, so the table's name is set here and is the single source of
    // it.
    built[index]->name = kTable[index].name;
  });
  // The reference lasts for the rest of the program, because built is static and a slot is written
  // only once.
  return *built[index];
}

}  // namespace

std::vector<std::reference_wrapper<const Command>> Commands() {
  std::vector<std::reference_wrapper<const Command>> commands;
  // Builds every entry not yet built, so this costs what the lazy table otherwise avoids.
  for (std::size_t k = 0; k < std::size(kTable); ++k) commands.emplace_back(Entry(k));
  return commands;
}

// An exact match, letter case included. Only the entry found is built; an unknown name builds
// nothing and gives nullptr.
const Command* FindCommand(std::string_view name) {
  for (std::size_t k = 0; k < std::size(kTable); ++k) {
    if (kTable[k].name == name) return &Entry(k);
  }
  return nullptr;
}

const Command* CommandOfLine(const std::vector<std::string>& args, std::size_t& words) {
  words = 0;
  if (args.empty()) return nullptr;
  if (args.size() > 1) {
    // The two-word subcommand is tried first, so "checksum verify x" gives checksum verify with
    // words 2, while "checksum x.hex" falls through to checksum with words 1.
    if (const Command* sub = FindCommand(args[0] + " " + args[1]); sub != nullptr) {
      words = 2;
      return sub;
    }
  }
  // words stays 0 when neither one word nor two name a command.
  const Command* command = FindCommand(args[0]);
  if (command != nullptr) words = 1;
  return command;
}

std::vector<std::string> SubcommandWords(const Command& command) {
  std::vector<std::string> words;
  const std::string prefix = command.name + " ";
  // The names are read from kTable without building entries. For checksum, the prefix "checksum "
  // gives "verify" and "identify"; a command with no subcommand rows gives an empty list.
  for (const TableEntry& each : kTable) {
    if (each.name.starts_with(prefix)) words.emplace_back(each.name.substr(prefix.size()));
  }
  return words;
}

bool IsCommonOption(const Option& option) {
  // The common options are built again on each call and compared by name alone, so a command's own
  // option with a common option's name would count as common.
  const std::vector<Option> common = CommonOptions();
  return std::any_of(common.begin(), common.end(), [&option](const Option& each) { return each.name == option.name; });
}

}  // namespace duomira::cli
