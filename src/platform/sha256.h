#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace duomira::platform {

// SHA-256 over bytes handed in parts, from the system's cryptography: nettle on Linux,
// the Cryptography API (bcrypt) that every Windows carries.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256();

  void Update(std::span<const std::uint8_t> bytes);
  // The digest of every part so far; call it once, at the end.
  Digest Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace duomira::platform
