#pragma once
// SHA-256 (FIPS 180-4), used to keep role passwords as salted hashes.
#include <array>
#include <cstdint>
#include <string>

namespace velto {

std::array<uint8_t, 32> sha256(const void* data, size_t size);
std::string sha256Hex(const std::string& data);
std::string toHex(const uint8_t* data, size_t size);

}  // namespace velto
