/*
 * Maps UF2 family IDs to the names users give them, both ways, through one fixed table that
 * parsing and message text share.
 */
#include "image/uf2_families.h"

#include "image/hex_number.h"
#include "platform/ascii_case.h"

namespace duomira::image {
namespace {

// Each lookup scans this table in order and takes the first match, by name or by ID.
constexpr Uf2Family kFamilies[] = {
    {0xE48BFF56, "RP2040"},          {0xE48BFF59, "RP2350_ARM_S"}, {0xE48BFF5A, "RP2350_RISCV"}, {0xE48BFF5B, "RP2350_ARM_NS"},
    {0xE48BFF57, "RP2XXX_ABSOLUTE"}, {0xE48BFF58, "RP2XXX_DATA"},  {0x68ED2B88, "SAMD21"},       {0x55114460, "SAMD51"},
    {0x1851780A, "SAML21"},          {0x1B57745F, "NRF52"},        {0x621E937A, "NRF52833"},     {0xADA52840, "NRF52840"},
    {0x1C5F21B0, "ESP32"},           {0xBFDD4EEE, "ESP32S2"},      {0xC47E5767, "ESP32S3"},      {0xD42BA06C, "ESP32C3"},
    {0x2B88D29C, "ESP32C2"},         {0x540DDF62, "ESP32C6"},      {0x332726F6, "ESP32H2"},      {0x7EAB61ED, "ESP8266"},
    {0x647824B6, "STM32F0"},         {0x5EE21072, "STM32F1"},      {0x5D1A0A2E, "STM32F2"},      {0x6B846188, "STM32F3"},
    {0x57755A57, "STM32F4"},         {0x6D0922FA, "STM32F407"},    {0x8FB060FE, "STM32F407VG"},  {0x53B80F00, "STM32F7"},
    {0x300F5633, "STM32G0"},         {0x4C71240A, "STM32G4"},      {0x6DB66082, "STM32H7"},      {0x202E3A91, "STM32L0"},
    {0x1E1F432D, "STM32L1"},         {0x00FF6919, "STM32L4"},      {0x04240BDF, "STM32L5"},      {0x70D16653, "STM32WB"},
    {0x21460FF0, "STM32WL"},         {0x4FB2D5BD, "MIMXRT10XX"},   {0x2ABC77EC, "LPC55"},        {0x7F83E793, "KL32L2"},
    {0x31D228C6, "GD32F350"},        {0x9AF03E33, "GD32VF103"},    {0x16573617, "ATMEGA32"},     {0x5A18069B, "FX2"},
};

}  // namespace

std::span<const Uf2Family> Uf2Families() { return kFamilies; }

// Names are tried before digits, with letters in any case, so a text equal to a name is never read
// as a number; for any other text the result is what ParseAddress makes of it.
std::optional<std::uint32_t> ParseUf2Family(std::string_view text) {
  for (const Uf2Family& family : kFamilies) {
    if (platform::EqualIgnoringAsciiCase(text, family.name)) return family.id;
  }
  return ParseAddress(text);
}

// The ID's digits always come first; an ID in the table gets its name appended, and an unknown one
// is returned as the digits alone.
std::string Uf2FamilyText(std::uint32_t id) {
  std::string text = "0x" + FormatAddress(id);
  for (const Uf2Family& family : kFamilies) {
    if (family.id == id) return text + " (" + std::string(family.name) + ")";
  }
  return text;
}

}  // namespace duomira::image
