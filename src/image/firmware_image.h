#pragma once

#include <cstdint>

#include "platform/byte_buffer.h"

namespace duomira::image {

enum TImageKind : std::int32_t { ikNone = 0, ikBin = 1, ikHex = 2 };

// One firmware image in memory, laid out by absolute address from 0 upward.
struct TFirmwareImage {
  platform::ByteBuffer Data;  // byte at index a is the image's byte at address a
  platform::ByteBuffer Used;  // HEX images only: 1 where a data record defined address a
  std::uint32_t MinAddr = 0xFFFFFFFF;
  std::uint32_t MaxAddr = 0;
  TImageKind Kind = ikNone;
};

}  // namespace duomira::image
