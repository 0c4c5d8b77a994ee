#pragma once

// UF2 blocks and DfuSe files built field by field, as their published layouts have them, so
// that tests can make any file, broken ones included.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace duomira::test {

inline void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width = 4) {
  for (int k = 0; k < width; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(value >> (8 * k));
}
inline void AppendLittleEndian(std::string& bytes, std::uint32_t value, int width = 4) {
  bytes.resize(bytes.size() + static_cast<std::size_t>(width));
  PutLittleEndian(bytes, bytes.size() - static_cast<std::size_t>(width), value, width);
}

struct Uf2Fields {
  std::uint32_t flags = 0x2000;
  std::uint32_t target = 0;
  std::uint32_t number = 0;
  std::uint32_t count = 1;
  std::uint32_t family = 0xE48BFF56;  // RP2040
  std::vector<std::uint8_t> payload = std::vector<std::uint8_t>(256, 0x5A);
  std::uint32_t payloadSize = 0xFFFFFFFF;  // the payload's size unless set
  std::uint32_t magic0 = 0x0A324655, magic1 = 0x9E5D5157, magicEnd = 0x0AB16F30;
};

inline std::string Uf2Block(const Uf2Fields& fields) {
  std::string block(512, '\0');
  PutLittleEndian(block, 0, fields.magic0);
  PutLittleEndian(block, 4, fields.magic1);
  PutLittleEndian(block, 8, fields.flags);
  PutLittleEndian(block, 12, fields.target);
  PutLittleEndian(block, 16,
                  fields.payloadSize == 0xFFFFFFFF ? static_cast<std::uint32_t>(fields.payload.size()) : fields.payloadSize);
  PutLittleEndian(block, 20, fields.number);
  PutLittleEndian(block, 24, fields.count);
  PutLittleEndian(block, 28, fields.family);
  for (std::size_t k = 0; k < fields.payload.size() && k < 476; ++k) block[32 + k] = static_cast<char>(fields.payload[k]);
  PutLittleEndian(block, 508, fields.magicEnd);
  return block;
}

// A UF2 file of `count` blocks of 256 bytes of `family` from `base` on, the bytes of block k
// all k + `first`.
inline std::string Uf2Sequence(std::uint32_t family, std::uint32_t base, std::uint32_t count, std::uint8_t first = 0) {
  std::string file;
  for (std::uint32_t k = 0; k < count; ++k) {
    Uf2Fields fields;
    fields.family = family;
    fields.target = base + 256 * k;
    fields.number = k;
    fields.count = count;
    fields.payload.assign(256, static_cast<std::uint8_t>(first + k));
    file += Uf2Block(fields);
  }
  return file;
}

// Stores the CRC the DFU suffix needs for the file's bytes.
inline std::string RecomputeDfuCrc(std::string file) {
  const auto crc =
      static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(file.data()), static_cast<uInt>(file.size() - 4)));
  PutLittleEndian(file, file.size() - 4, ~crc);
  return file;
}

struct DfuseElement {
  std::uint32_t address;
  std::vector<std::uint8_t> bytes;
};

struct DfuseTarget {
  std::uint8_t alternate = 0;
  std::string name;
  std::vector<DfuseElement> elements;
};

// A DfuSe file of the targets with a correct suffix (vendor 0483, product DF11, release
// FFFF) and CRC; a test breaks what it needs afterwards, RecomputeDfuCrc mends the CRC.
inline std::string DfuseFile(const std::vector<DfuseTarget>& targets) {
  std::string body;
  for (const DfuseTarget& target : targets) {
    std::string elements;
    for (const DfuseElement& element : target.elements) {
      AppendLittleEndian(elements, element.address);
      AppendLittleEndian(elements, static_cast<std::uint32_t>(element.bytes.size()));
      elements.append(element.bytes.begin(), element.bytes.end());
    }
    std::string prefix = "Target";
    prefix += static_cast<char>(target.alternate);
    AppendLittleEndian(prefix, target.name.empty() ? 0 : 1);
    std::string name = target.name;
    name.resize(255, '\0');
    prefix += name;
    AppendLittleEndian(prefix, static_cast<std::uint32_t>(elements.size()));
    AppendLittleEndian(prefix, static_cast<std::uint32_t>(target.elements.size()));
    body += prefix + elements;
  }
  std::string file = "DfuSe";
  file += '\x01';
  AppendLittleEndian(file, static_cast<std::uint32_t>(11 + body.size()));
  file += static_cast<char>(targets.size());
  file += body;
  AppendLittleEndian(file, 0xFFFF, 2);
  AppendLittleEndian(file, 0xDF11, 2);
  AppendLittleEndian(file, 0x0483, 2);
  AppendLittleEndian(file, 0x011A, 2);
  file += "UFD";
  file += static_cast<char>(16);
  AppendLittleEndian(file, 0);
  return RecomputeDfuCrc(std::move(file));
}

}  // namespace duomira::test
