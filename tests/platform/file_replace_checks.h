#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_replace.h"
#include "platform/platform_error.h"

namespace duomira::platform {

inline std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Replacing the target's content fails with the message, and with the detail line where
// one is given.
inline void ExpectError(const std::string& target, const std::string& content, const std::string& message,
                        const std::optional<std::string>& detail = std::nullopt) {
  try {
    ReplaceFileContents(target, Bytes(content));
    ADD_FAILURE() << "no error for " << target;
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.what(), message);
    if (detail) {
      EXPECT_EQ(error.detail(), *detail);
    }
  }
}

}  // namespace duomira::platform
