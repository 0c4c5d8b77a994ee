#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duomira::checksum {

// A CRC model in the terms of the public catalogue of parametrised CRC algorithms: the
// register's width, the generator polynomial without its top term, the register's first
// value, whether bytes are read least significant bit first (refin) and the register is
// reflected before the final XOR (refout), and that XOR. poly, init and xorout are written
// as the catalogue writes them, most significant bit first.
struct CrcParameters {
  unsigned width = 0;  // 1 to 64
  std::uint64_t poly = 0;
  std::uint64_t init = 0;
  bool refin = false;
  bool refout = false;
  std::uint64_t xorout = 0;

  bool operator==(const CrcParameters&) const = default;
};

// The value whose low `width` bits are set.
std::uint64_t WidthMask(unsigned width);

// The low `width` bits of `value` in reverse order.
std::uint64_t Reflect(std::uint64_t value, unsigned width);

// Hexadecimal with "0x" and as many lower-case digits as the width needs, as the catalogue
// writes its values: 0x1021, 0x000000af.
std::string CatalogueNumber(std::uint64_t value, unsigned width);

// "width=16 poly=0x1021 init=0xffff refin=false refout=false xorout=0x0000".
std::string ParametersText(const CrcParameters& parameters);

// A model read from its text: parameters, and what the text claims beyond them.
struct ParsedModel {
  CrcParameters parameters;
  std::optional<std::string> name;
  std::optional<std::uint64_t> check;    // CRC of "123456789" as the text gives it
  std::optional<std::uint64_t> residue;  // as the text gives it
};

// A model read from its text, or why it names none (the text quoted, then the reason).
struct ModelText {
  std::optional<ParsedModel> model;
  std::string error;
};

// Reads a model given by its parameters: NAME=VALUE items separated by commas or blanks, in
// any order and any letter case, e.g. "width=16,poly=0x1021,init=0xFFFF,refin=false,refout=false,xorout=0",
// or a line of the catalogue as it stands. width (decimal, 1 to 64) and poly are needed;
// init and xorout default to 0, refin and refout to false. Numbers are hexadecimal, with or
// without 0x, and must fit the width. check, residue, name="..." and alias="..." may follow;
// the caller compares check and residue with the model's, aliases are passed over.
ModelText ParseModelText(std::string_view text);

}  // namespace duomira::checksum
