#include "checksum/crc_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "checksum/algorithm.h"
#include "checksum/crc_engine.h"
#include "support/checksum_inputs.h"

namespace duomira::checksum {
namespace {

using test::kCheckInput;

// The catalogue's definition of a CRC, a bit at a time: the register shifts towards its top,
// each message bit (high bit first, or low bit first under refin) XORed with the bit that
// leaves it decides whether poly is added; refout reflects the register, xorout ends it.
std::uint64_t DefinedCrc(const CrcParameters& p, std::span<const std::uint8_t> bytes) {
  const std::uint64_t mask = p.width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << p.width) - 1;
  std::uint64_t reg = p.init;
  for (const std::uint8_t byte : bytes) {
    const unsigned in = p.refin ? static_cast<unsigned>(Reflect(byte, 8)) : byte;
    for (int bit = 7; bit >= 0; --bit) {
      const bool feedback = (((reg >> (p.width - 1)) ^ (in >> bit)) & 1) != 0;
      reg = (reg << 1) & mask;
      if (feedback) reg ^= p.poly;
    }
  }
  return (p.refout ? Reflect(reg, p.width) : reg) ^ p.xorout;
}

const CatalogueModel& Model(std::string_view name) {
  for (const CatalogueModel& model : CrcCatalogue()) {
    if (model.name == name) return model;
  }
  throw std::invalid_argument("no model " + std::string(name));
}

TEST(CrcCatalogueTest, EveryModelGivesItsCheckAndResidue) {
  for (const CatalogueModel& model : CrcCatalogue()) {
    SCOPED_TRACE(std::string(model.name));
    ASSERT_LE(model.parameters.width, 64u);
    EXPECT_EQ(DefinedCrc(model.parameters, kCheckInput), model.check);
    const CrcEngine engine(model.parameters);
    EXPECT_EQ(engine.Compute(kCheckInput), model.check);
    EXPECT_EQ(engine.Residue(), model.residue);
    // The algorithm of that name: the engine, or zlib for CRC-32/ISO-HDLC.
    const AlgorithmChoice chosen = FindAlgorithm(model.name);
    ASSERT_TRUE(chosen.algorithm);
    EXPECT_EQ(chosen.algorithm->CheckValue(), ChecksumValue::Number(model.check, model.parameters.width));
  }
}

// The CRCs of the second input by python3-crcmod, made by tests/checksum/crcmod_values.py.
constexpr std::pair<std::string_view, std::uint64_t> kCrcmodValues[] = {
    {"CRC-8/AUTOSAR", 0x5c},
    {"CRC-8/BLUETOOTH", 0xd4},
    {"CRC-8/CDMA2000", 0x7d},
    {"CRC-8/DARC", 0x10},
    {"CRC-8/DVB-S2", 0xed},
    {"CRC-8/GSM-A", 0xb7},
    {"CRC-8/GSM-B", 0x74},
    {"CRC-8/HITAG", 0x82},
    {"CRC-8/I-432-1", 0xbb},
    {"CRC-8/I-CODE", 0xb9},
    {"CRC-8/LTE", 0x1e},
    {"CRC-8/MAXIM-DOW", 0x69},
    {"CRC-8/MIFARE-MAD", 0x3c},
    {"CRC-8/NRSC-5", 0x72},
    {"CRC-8/OPENSAFETY", 0x00},
    {"CRC-8/ROHC", 0x6f},
    {"CRC-8/SAE-J1850", 0x7d},
    {"CRC-8/SMBUS", 0xee},
    {"CRC-8/TECH-3250", 0x20},
    {"CRC-8/WCDMA", 0x4b},
    {"CRC-16/ARC", 0xe48e},
    {"CRC-16/CDMA2000", 0x11a4},
    {"CRC-16/CMS", 0xd1e7},
    {"CRC-16/DDS-110", 0x7ff7},
    {"CRC-16/DECT-R", 0x900e},
    {"CRC-16/DECT-X", 0x900f},
    {"CRC-16/DNP", 0xeb14},
    {"CRC-16/EN-13757", 0x59ff},
    {"CRC-16/GENIBUS", 0x900a},
    {"CRC-16/GSM", 0x33d7},
    {"CRC-16/IBM-3740", 0x6ff5},
    {"CRC-16/IBM-SDLC", 0x7b66},
    {"CRC-16/ISO-IEC-14443-3-A", 0x2f57},
    {"CRC-16/KERMIT", 0x3f5c},
    {"CRC-16/LJ1200", 0xa876},
    {"CRC-16/M17", 0xb807},
    {"CRC-16/MAXIM-DOW", 0x1b71},
    {"CRC-16/MCRF4XX", 0x8499},
    {"CRC-16/MODBUS", 0x04c8},
    {"CRC-16/NRSC-5", 0xb82d},
    {"CRC-16/OPENSAFETY-A", 0x67cb},
    {"CRC-16/OPENSAFETY-B", 0x6f8c},
    {"CRC-16/PROFIBUS", 0x9347},
    {"CRC-16/RIELLO", 0x19a8},
    {"CRC-16/SPI-FUJITSU", 0x9ed5},
    {"CRC-16/T10-DIF", 0x18ee},
    {"CRC-16/TELEDISK", 0x4637},
    {"CRC-16/TMS37157", 0x00d2},
    {"CRC-16/UMTS", 0xb3e0},
    {"CRC-16/USB", 0xfb37},
    {"CRC-16/XMODEM", 0xcc28},
    {"CRC-24/BLE", 0xf1057f},
    {"CRC-24/FLEXRAY-A", 0x34d5ad},
    {"CRC-24/FLEXRAY-B", 0x55fc23},
    {"CRC-24/INTERLAKEN", 0xebb7e8},
    {"CRC-24/LTE-A", 0x2a3160},
    {"CRC-24/LTE-B", 0x787b56},
    {"CRC-24/OPENPGP", 0x66a356},
    {"CRC-24/OS-9", 0x0bc0fd},
    {"CRC-32/AIXM", 0x7a7b0cf4},
    {"CRC-32/AUTOSAR", 0x9e843fbf},
    {"CRC-32/BASE91-D", 0xcf98fe9a},
    {"CRC-32/BZIP2", 0x084ad457},
    {"CRC-32/CD-ROM-EDC", 0x5d44b780},
    {"CRC-32/CKSUM", 0xa64c8f99},
    {"CRC-32/ISCSI", 0xf8dd6392},
    {"CRC-32/ISO-HDLC", 0xf257245f},
    {"CRC-32/JAMCRC", 0x0da8dba0},
    {"CRC-32/MEF", 0xab917643},
    {"CRC-32/MPEG-2", 0xf7b52ba8},
    {"CRC-32/XFER", 0x16c066fc},
    {"CRC-64/ECMA-182", 0x1af3614fdc2ee69e},
    {"CRC-64/GO-ISO", 0xf8c2084c144259ee},
    {"CRC-64/MS", 0xb72859a2b1834038},
    {"CRC-64/NVME", 0x3e21354cf12cd789},
    {"CRC-64/REDIS", 0x30e98b7362ea2784},
    {"CRC-64/WE", 0xc746481ab63ecf54},
    {"CRC-64/XZ", 0x0bbbe356383fe713},
};

TEST(CrcCatalogueTest, SecondInputAgreesWithCrcmodAndWithTheDefinition) {
  const std::vector<std::uint8_t> input = test::SecondInput();
  std::set<std::string_view> byCrcmod;
  for (const auto& [name, value] : kCrcmodValues) {
    SCOPED_TRACE(std::string(name));
    byCrcmod.insert(name);
    EXPECT_EQ(FindAlgorithm(name).algorithm->Compute(input).number(), value);
    EXPECT_EQ(CrcEngine(Model(name).parameters).Compute(input), value);
  }
  for (const CatalogueModel& model : CrcCatalogue()) {
    SCOPED_TRACE(std::string(model.name));
    const CrcParameters& p = model.parameters;
    EXPECT_EQ(CrcEngine(p).Compute(input), DefinedCrc(p, input));
    // crcmod takes widths of whole bytes up to 64 with refin equal to refout: every such
    // model is in its table.
    const bool crcmodCan =
        (p.width == 8 || p.width == 16 || p.width == 24 || p.width == 32 || p.width == 64) && p.refin == p.refout;
    EXPECT_EQ(byCrcmod.contains(model.name), crcmodCan);
  }
}

TEST(CrcCatalogueTest, NamesAndAliasesAreUniqueAndFoundInAnyLetterCase) {
  std::set<std::string> seen;
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (const Algorithm& algorithm : Algorithms()) {
    std::vector<std::string> names = algorithm.aliases();
    names.push_back(algorithm.name());
    for (const std::string& name : names) {
      EXPECT_TRUE(seen.insert(lower(name)).second) << name << " names two algorithms";
      const AlgorithmChoice found = FindAlgorithm(lower(name));
      ASSERT_TRUE(found.algorithm) << name;
      EXPECT_EQ(found.algorithm->name(), algorithm.name());
    }
  }
  const std::pair<std::string_view, std::string_view> known[] = {
      {"CRC-32", "CRC-32/ISO-HDLC"},  {"crc-16/ccitt-false", "CRC-16/IBM-3740"},
      {"Modbus", "CRC-16/MODBUS"},    {"CRC-32/MPEG-2", "CRC-32/MPEG-2"},
      {"crc-8", "CRC-8/SMBUS"},       {"CRC-8/SMBUS", "CRC-8/SMBUS"},
      {"CRC-CCITT", "CRC-16/KERMIT"}, {"xmodem", "CRC-16/XMODEM"},
      {"CRC-64", "CRC-64/ECMA-182"},  {"crc-64/nvme", "CRC-64/NVME"},
      {"stm32", "CRC-32/STM32"},      {"sha256", "SHA-256"},
  };
  for (const auto& [text, name] : known) EXPECT_EQ(FindAlgorithm(text).algorithm->name(), name) << text;
  EXPECT_EQ(FindAlgorithm("CRC-82/DARC").error, "unknown algorithm \"CRC-82/DARC\"");
  EXPECT_EQ(FindAlgorithm("").error, "unknown algorithm \"\"");
}

}  // namespace
}  // namespace duomira::checksum
