#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace duomira::image {

// A UF2 family ID and the name users know it by.
struct Uf2Family {
  std::uint32_t id;
  std::string_view name;
};

// The common families: those of the boards with a UF2 bootloader.
std::span<const Uf2Family> Uf2Families();

// A family as a user names it: one of the common names (any letter case) or its ID in
// hexadecimal digits, with or without "0x". nullopt for any other text.
std::optional<std::uint32_t> ParseUf2Family(std::string_view text);

// A family as messages show it: "0xE48BFF56 (RP2040)", or "0x12345678" without a known name.
std::string Uf2FamilyText(std::uint32_t id);

}  // namespace duomira::image
