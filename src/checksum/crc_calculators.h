#pragma once

#include <memory>

#include "checksum/checksum_calculator.h"
#include "checksum/crc_parameters.h"

namespace duomira::checksum {

// A CRC of any model of up to 64 bits, by our own table-driven engine.
std::unique_ptr<ChecksumCalculator> StartCrc(const CrcParameters& parameters);

// CRC-32/ISO-HDLC by zlib, whose crc32 is the reference of that model and faster than a table.
std::unique_ptr<ChecksumCalculator> StartZlibCrc32();

// The CRC unit of STM32 microcontrollers in its reset configuration: CRC-32/MPEG-2 (poly
// 0x04C11DB7, init 0xFFFFFFFF, no reflection, no final XOR) over the 32-bit words that the
// firmware reads from memory and writes to the unit's data register. The MCU is little-endian,
// so the word at address A holds A's byte in its low bits, and the unit takes the word from
// its high bit down: each group of four bytes goes in last byte first. A length that is not a
// multiple of four leaves one to three bytes after the last whole word; these go in one at a
// time, in address order, as byte writes to the data register do on the families that accept
// them, so the value goes on as CRC-32/MPEG-2 over those bytes.
std::unique_ptr<ChecksumCalculator> StartStm32Crc();

// The parameters of the STM32 unit's CRC: those of CRC-32/MPEG-2.
CrcParameters Stm32CrcParameters();

}  // namespace duomira::checksum
