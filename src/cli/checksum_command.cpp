/*
 * Runs the three checksum commands. Each one first checks the options the parser cannot judge
 * alone, then loads FILE through LoadCovered, which also reads --range and --fill into the scope
 * the checksums cover, and only then computes. RunChecksum feeds every algorithm asked for in one
 * walk, RunChecksumVerify compares a computed value with the one stored at --at, and
 * RunChecksumIdentify finds the algorithms that give a stored or typed value. Reports go through
 * WriteCovered and Fact unless quiet. The exit status is 0, 1 when a value does not match or none
 * is found, and 2 on error.
 */
#include "cli/checksum_command.h"

#include "checksum/algorithm.h"
#include "checksum/identify_checksum.h"
#include "checksum/image_checksum.h"
#include "checksum/verify_checksum.h"
#include "cli/cli.h"
#include "cli/inputs.h"
#include "image/address_range_parser.h"
#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/image_text.h"
#include "texts/core_texts.h"

namespace duomira::cli {
namespace {

// A loaded input with the part of it the checksums cover.
struct CoveredInput {
  // Empty when the load or the --range option failed; callers test this alone and then return the
  // status LoadCovered set.
  std::optional<image::LoadedImage> image;
  // The range and the fill stay unset when not given, so FillOf then falls back to the image's own
  // fill.
  checksum::ChecksumScope scope;
};

// Loads the command's FILE and reads --range and --fill against it. nullopt image, with the
// status to end with, when it cannot.
CoveredInput LoadCovered(const Command& self, const Arguments& arguments, Outputs& outputs, int& status) {
  CoveredInput input;
  const image::FileBlock block = InputBlock(arguments, 0, "");
  std::optional<image::LoadedImage> image = LoadSingleInput(self, arguments, block, outputs, status);
  // On a failed load, status is left as LoadSingleInput set it through its reference.
  if (!image) return input;
  status = kExitFailure;
  if (arguments.Has("range")) {
    const image::ParsedRange parsed = image::ParseAddressRange(arguments.Value("range"));
    if (!parsed.range) {
      // The range parser's own error is the message. showUsage is false because the form of the
      // command line was right and only the value was wrong.
      status = UsageError(outputs.err, {"invalid value for --range: " + parsed.error, {}, false}, self);
      return input;
    }
    input.scope.range = parsed.range;
  }
  // A BIN image has no gaps of its own, but a range may reach beyond it.
  if (arguments.Has("fill")) input.scope.fill = image::ParseFill(arguments.Value("fill"));
  // The image is moved in only once every option has been read, so an image present means the
  // whole input is usable.
  input.image = std::move(image);
  return input;
}

// Reports a bad name itself, with a hint pointing to checksum --list, and returns nullopt, so
// callers only return kExitFailure.
std::optional<checksum::Algorithm> AlgorithmNamed(const Command& self, const std::string& text, Outputs& outputs) {
  checksum::AlgorithmChoice choice = checksum::FindAlgorithm(text);
  if (!choice.algorithm) {
    UsageError(outputs.err, {"invalid value for --algorithm: " + choice.error, "'checksum --list' lists the algorithms", false},
               self);
  }
  return std::move(choice.algorithm);
}

void Fact(Outputs& outputs, std::string_view name, const std::string& value) {
  outputs.out.Line(std::string(name) + ": " + value);
}

// The bytes a checksum took: the range, how many, and how many of them the fill stood for.
void WriteCovered(const checksum::CoveredBytes& covered, std::uint8_t fill, Outputs& outputs) {
  // Each fact goes to stdout as a "name: value" line. The fill is shown as the two characters at
  // entry `fill` of kUpperHexPairs.
  Fact(outputs, texts::kAddressRangeFact, image::RangeText(covered.range));
  Fact(outputs, texts::kByteCountFact, std::to_string(covered.byteCount));
  Fact(outputs, texts::kFilledBytesFact,
       texts::Fill(texts::kFilledBytesValue,
                   {std::to_string(covered.filledCount), std::string(image::kUpperHexPairs[fill].data(), 2)}));
}

// A --fill given wins over the image's own fill. This reads input.image, so it is only called
// after a successful load.
std::uint8_t FillOf(const CoveredInput& input) { return input.scope.fill.value_or(input.image->fill()); }

int ListAlgorithms(const Command& self, const Arguments& arguments, Outputs& outputs) {
  // --list stands alone: an algorithm, a coverage option or a FILE beside it is refused rather
  // than ignored. The common options, such as --quiet, are still allowed.
  for (const std::string_view other : {"algorithm", "range", "fill", "format", "base", "strict"}) {
    if (arguments.Has(other)) return UsageError(outputs.err, {"--list takes no --" + std::string(other)}, self);
  }
  if (!arguments.operands.empty()) return UsageError(outputs.err, {"--list takes no FILE"}, self);
  // A quiet --list prints nothing and exits 0.
  if (outputs.quiet) return kExitSuccess;
  for (const std::string& line : checksum::AlgorithmListing()) outputs.out.Line(line);
  return kExitSuccess;
}

std::string OrderName(checksum::ByteOrder order) { return order == checksum::ByteOrder::kBig ? "big" : "little"; }

}  // namespace

int RunChecksum(const Command& self, const Arguments& arguments, Outputs& outputs) {
  // --list is tested first because FILE is optional for this command and --list needs none.
  if (arguments.Has("list")) return ListAlgorithms(self, arguments, outputs);
  if (arguments.operands.empty()) return UsageError(outputs.err, {"checksum needs FILE, or --list"}, self);
  std::vector<checksum::Algorithm> algorithms;
  std::vector<std::string> names = arguments.Values("algorithm");
  // With no --algorithm given, Values is empty and Value gives the default CRC-32, so one
  // algorithm is computed.
  if (names.empty()) names.push_back(arguments.Value("algorithm"));
  // Every name is checked before the file is loaded, so a bad name fails without reading FILE.
  for (const std::string& name : names) {
    std::optional<checksum::Algorithm> algorithm = AlgorithmNamed(self, name, outputs);
    if (!algorithm) return kExitFailure;
    algorithms.push_back(std::move(*algorithm));
  }
  int status = kExitFailure;
  const CoveredInput input = LoadCovered(self, arguments, outputs, status);
  if (!input.image) return status;

  // All of them in one walk over the image.
  std::vector<std::unique_ptr<checksum::ChecksumCalculator>> owned;
  // owned keeps each calculator alive, and calculators is the plain view FeedImage takes. Index k
  // of both matches algorithms[k], which the printing loop below relies on.
  std::vector<checksum::ChecksumCalculator*> calculators;
  for (const checksum::Algorithm& algorithm : algorithms) {
    owned.push_back(algorithm.Start());
    calculators.push_back(owned.back().get());
  }
  const checksum::CoveredBytes covered = checksum::FeedImage(*input.image, input.scope, calculators);
  // With quiet, the image is still fed, so a load or feed error still fails, but nothing is
  // finished or printed.
  if (outputs.quiet) return kExitSuccess;
  WriteCovered(covered, FillOf(input), outputs);
  for (std::size_t k = 0; k < algorithms.size(); ++k) Fact(outputs, algorithms[k].name(), owned[k]->Finish().Text());
  return kExitSuccess;
}

int RunChecksumVerify(const Command& self, const Arguments& arguments, Outputs& outputs) {
  // Both options are checked for presence here because --algorithm has an empty default in this
  // command and --at has none, so Value alone could not tell that they are missing.
  if (!arguments.Has("algorithm")) return UsageError(outputs.err, {"checksum verify needs --algorithm"}, self);
  if (!arguments.Has("at")) return UsageError(outputs.err, {"checksum verify needs --at"}, self);
  const std::optional<checksum::Algorithm> algorithm = AlgorithmNamed(self, arguments.Value("algorithm"), outputs);
  if (!algorithm) return kExitFailure;
  int status = kExitFailure;
  const CoveredInput input = LoadCovered(self, arguments, outputs, status);
  if (!input.image) return status;

  // Anything but "big" reads as little-endian. The parser has already turned the aliases le and be
  // into these names.
  const checksum::ByteOrder order = arguments.Value("endian") == "big" ? checksum::ByteOrder::kBig : checksum::ByteOrder::kLittle;
  const std::uint32_t at = *image::ParseAddress(arguments.Value("at"));
  const checksum::VerifyOutcome outcome = checksum::VerifyChecksum(*input.image, *algorithm, input.scope, at, order);
  // A failed verification is an error with exit 2, not a mismatch; the command's description names
  // stored bytes that are not all defined as one cause.
  if (!outcome.verification) {
    outputs.err.Line("duomira-cli: " + outcome.error);
    return kExitFailure;
  }
  const checksum::Verification& verification = *outcome.verification;
  if (!outputs.quiet) {
    WriteCovered(verification.covered, FillOf(input), outputs);
    Fact(outputs, texts::kAlgorithmFact, algorithm->name());
    Fact(outputs, texts::Fill(texts::kStoredFact, {image::FormatAddress(at), OrderName(order)}), verification.stored.Text());
    Fact(outputs, texts::kComputedFact, verification.computed.Text());
    Fact(outputs, texts::kMatchFact, std::string(verification.matches ? texts::kYes : texts::kNo));
  }
  // A mismatch is still a successful run, shown by exit 1 as cmp does.
  return verification.matches ? kExitSuccess : kExitDifferent;
}

int RunChecksumIdentify(const Command& self, const Arguments& arguments, Outputs& outputs) {
  // Exactly one of --at and --value must be given: the two Has results being equal means both or
  // neither.
  if (arguments.Has("at") == arguments.Has("value")) {
    return UsageError(outputs.err, {"checksum identify needs either --at or --value"}, self);
  }
  // --width has a default of 4, but Has is true only when it was typed. It counts bytes read at
  // --at, so it means nothing beside --value.
  if (arguments.Has("width") && !arguments.Has("at")) return UsageError(outputs.err, {"--width needs --at"}, self);
  std::optional<std::vector<std::uint8_t>> value;
  if (arguments.Has("value")) {
    // The --value is checked before the file is loaded, so a malformed value fails without reading
    // FILE.
    value = checksum::ValueBytes(arguments.Value("value"));
    if (!value) {
      return UsageError(outputs.err,
                        {"invalid value '" + arguments.Value("value") +
                         "' for --value: a value is hexadecimal, with or without 0x, at most 64 digits"},
                        self);
    }
  }
  int status = kExitFailure;
  const CoveredInput input = LoadCovered(self, arguments, outputs, status);
  if (!input.image) return status;

  checksum::Identification identification;
  if (value) {
    identification = checksum::IdentifyChecksum(*input.image, input.scope, *value);
  } else {
    // The address and the width come from options that passed the parser's checks for their kinds
    // before they reach here.
    const std::uint32_t at = *image::ParseAddress(arguments.Value("at"));
    checksum::IdentifyOutcome outcome =
        checksum::IdentifyChecksumAt(*input.image, input.scope, at, std::stoul(arguments.Value("width")));
    if (!outcome.identification) {
      outputs.err.Line("duomira-cli: " + outcome.error);
      return kExitFailure;
    }
    identification = std::move(*outcome.identification);
  }
  if (!outputs.quiet) {
    WriteCovered(identification.covered, FillOf(input), outputs);
    for (const checksum::IdentifiedAlgorithm& match : identification.matches) {
      std::string orders;
      for (const checksum::ByteOrder order : match.orders) {
        // A value typed is read most significant digit first: the big-endian reading is the number as typed.
        const std::string name = !value ? OrderName(order) : order == checksum::ByteOrder::kBig ? "as-given" : "bytes-reversed";
        // The matching byte orders are joined by commas; for example, "little,big" when both
        // readings of the stored bytes give the value.
        orders += (orders.empty() ? "" : ",") + name;
      }
      outputs.out.Line(match.algorithm->name() + "  " + match.value.Text() + "  " + orders);
    }
    // No match writes a note to stderr, so stdout stays empty, and the exit status below is 1.
    if (identification.matches.empty()) outputs.err.Line(std::string(texts::kNoAlgorithmMatches));
  }
  return identification.matches.empty() ? kExitDifferent : kExitSuccess;
}

}  // namespace duomira::cli
