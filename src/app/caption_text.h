#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace duomira::app {

// The window's caption is kept scrambled in the program and descrambled once when the
// window is built; the scrambling happens at compile time, so the plain caption never
// appears in the binary.
inline constexpr std::size_t kCaptionBytes = 89;
inline constexpr char kCaptionKey[] = "Duomira:caption-key/7Hq2xLw9Pz4Rn8Vb3Tk6Jm1Yc5Gd0SfAeU";
static_assert(sizeof(kCaptionKey) - 1 == 54, "the key is 54 printable characters");

// XORs each byte with the key, the key position advancing by one and wrapping at the
// key's end. Applied twice it gives the bytes back.
constexpr void DescrambleText(std::uint8_t* buffer, std::size_t length) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < length; ++i) {
    buffer[i] = static_cast<std::uint8_t>(buffer[i] ^ static_cast<std::uint8_t>(kCaptionKey[k]));
    if (++k >= sizeof(kCaptionKey) - 1) k = 0;
  }
}

// The caption padded with NULs and scrambled; at most 88 bytes of text so a NUL ends it.
constexpr std::array<std::uint8_t, kCaptionBytes> ScrambleCaption(std::string_view caption) {
  std::array<std::uint8_t, kCaptionBytes> bytes{};
  for (std::size_t i = 0; i < caption.size() && i < kCaptionBytes - 1; ++i) bytes[i] = static_cast<std::uint8_t>(caption[i]);
  DescrambleText(bytes.data(), bytes.size());
  return bytes;
}

// The caption in Chinese and in English.
inline constexpr std::array<std::uint8_t, kCaptionBytes> kScrambledCaption =
    ScrambleCaption("Duomira - HEX/BIN 固件对比与格式转换工具");
inline constexpr std::array<std::uint8_t, kCaptionBytes> kScrambledEnglishCaption =
    ScrambleCaption("Duomira - HEX/BIN firmware comparison and conversion");

// The caption text in the language: the descrambled bytes up to their first NUL (UTF-8).
std::string DescrambledCaption(texts::Language language = texts::CurrentLanguage());

}  // namespace duomira::app
