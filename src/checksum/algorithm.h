#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checksum/checksum_calculator.h"
#include "checksum/checksum_value.h"
#include "checksum/crc_parameters.h"

namespace duomira::checksum {

// One checksum algorithm: a CRC model of the catalogue or given by its parameters, the STM32
// CRC unit, a sum of bytes, Fletcher-16 or -32, Adler-32 or SHA-256.
class Algorithm {
 public:
  enum class Kind { kCrc, kZlibCrc32, kStm32Crc, kByteSum, kNegatedByteSum, kFletcher16, kFletcher32, kAdler32, kSha256 };

  Algorithm(Kind kind, std::string name, std::vector<std::string> aliases, std::optional<CrcParameters> crc = std::nullopt,
            unsigned bits = 0);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& aliases() const { return aliases_; }
  Kind kind() const { return kind_; }
  // The parameters of a CRC model (the STM32 unit's too); nullopt for the others.
  const std::optional<CrcParameters>& crc() const { return crc_; }

  // What it computes, in a line: a CRC model's parameters as the catalogue writes them, else
  // a few words.
  std::string Description() const;

  std::unique_ptr<ChecksumCalculator> Start() const;
  ChecksumValue Compute(std::span<const std::uint8_t> bytes) const;
  // The value of the ASCII bytes "123456789", as the catalogue gives it for each model.
  ChecksumValue CheckValue() const;

 private:
  Kind kind_;
  std::string name_;
  std::vector<std::string> aliases_;
  std::optional<CrcParameters> crc_;
  unsigned bits_;  // of a sum
};

// Every algorithm, each once: the catalogue's models in its order, the STM32 unit, the sums of
// bytes and their two's complements, Fletcher-16 and -32, Adler-32 and SHA-256.
const std::vector<Algorithm>& Algorithms();

// An algorithm named by the user, or why the text names none.
struct AlgorithmChoice {
  std::optional<Algorithm> algorithm;
  std::string error;
};

// The algorithm a text names: a name or an alias from Algorithms() in any letter case, or a
// CRC model given by its parameters (see ParseModelText), which is the catalogue's model of
// the same parameters where there is one. A check or residue given with the parameters must
// be the model's.
AlgorithmChoice FindAlgorithm(std::string_view text);

// One line per algorithm for a listing: name, check value, description and aliases, the
// columns aligned, e.g.
//   CRC-16/IBM-3740  check=0x29b1  width=16 poly=0x1021 init=0xffff refin=false refout=false xorout=0x0000 residue=0x0000  alias
//   CRC-16/AUTOSAR, CRC-16/CCITT-FALSE
std::vector<std::string> AlgorithmListing();

}  // namespace duomira::checksum
