#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "checksum/crc_parameters.h"

namespace duomira::checksum {

// A model of the public catalogue of parametrised CRC algorithms (CRC RevEng), as the
// catalogue lists it.
struct CatalogueModel {
  std::string_view name;
  std::string_view aliases;  // separated by commas; empty when there are none
  CrcParameters parameters;
  std::uint64_t check;    // the CRC of the ASCII bytes "123456789"
  std::uint64_t residue;  // the register after an error-free codeword, before the final XOR
};

// Every model of the catalogue of up to 64 bits, in its order: by width, then by name. The
// one wider model it holds, CRC-82/DARC, is left out: our registers have 64 bits.
std::span<const CatalogueModel> CrcCatalogue();

}  // namespace duomira::checksum
