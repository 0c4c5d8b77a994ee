#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "checksum/crc_parameters.h"

namespace duomira::checksum {

// Computes the CRC of any model of up to 64 bits from tables made for it: sixteen tables of
// 256 entries, so that the main loop takes sixteen bytes per step (slicing by 16). Models
// that read bytes least significant bit first keep their register reflected, the others keep
// it at the top of 64 bits; either way one loop serves every width.
//
// A run of one repeated byte, such as the fill of a gap, costs a few dozen multiplications
// modulo the polynomial however long it is, never a pass over its bytes.
class CrcEngine {
 public:
  explicit CrcEngine(const CrcParameters& parameters);

  // The register in the engine's own form, which Update and Finish take.
  std::uint64_t Start() const { return start_; }
  // A long span goes half to each core (see MoveOn).
  std::uint64_t Update(std::uint64_t reg, std::span<const std::uint8_t> bytes) const;
  // As Update over `count` copies of `byte`.
  std::uint64_t UpdateRepeated(std::uint64_t reg, std::uint8_t byte, std::uint64_t count) const;
  // The CRC: the register reflected if the model asks for it, then XORed with xorout.
  std::uint64_t Finish(std::uint64_t reg) const;

  std::uint64_t Compute(std::span<const std::uint8_t> bytes) const { return Finish(Update(Start(), bytes)); }
  // The register after an error-free codeword, before the final XOR, as the catalogue lists it.
  std::uint64_t Residue() const;

  const CrcParameters& parameters() const { return parameters_; }

 private:
  static constexpr int kSlices = 16;

  // Update on this thread alone.
  std::uint64_t UpdateHere(std::uint64_t reg, std::span<const std::uint8_t> bytes) const;
  // The register moved on by `count` zero bytes. The register after bytes A then B is that
  // after A moved on by B's length, XORed with that after B from an empty register.
  std::uint64_t MoveOn(std::uint64_t reg, std::uint64_t count) const;
  // The product of two polynomials of the register's width, modulo the generator.
  std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b) const;
  std::uint64_t TimesX(std::uint64_t value) const;
  // Between the engine's form of the register and the catalogue's unreflected one.
  std::uint64_t ToPlain(std::uint64_t reg) const;
  std::uint64_t FromPlain(std::uint64_t plain) const;

  CrcParameters parameters_;
  std::uint64_t mask_;
  std::uint64_t start_;
  // tables_[k][b]: the register that byte b followed by k zero bytes leaves in an empty one.
  std::array<std::array<std::uint64_t, 256>, kSlices> tables_;
  // x^(8 * 2^k) modulo the generator: what 2^k zero bytes multiply the register by.
  std::array<std::uint64_t, 64> zeroBytePowers_;
};

}  // namespace duomira::checksum
