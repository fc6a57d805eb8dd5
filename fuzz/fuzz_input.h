#pragma once
// Reading a fuzzer's bytes as a few fields: the first bytes choose options, the rest is
// split at a separator byte, so that the seed files can be written by hand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzin {

// The bytes as text, cut into at most `maxParts` parts at every 0x1F (unit separator); the
// last part keeps any further separators.
inline std::vector<std::string> split(const uint8_t* data, size_t size, size_t maxParts)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1F && parts.size() < maxParts) {
            parts.emplace_back();
            continue;
        }
        parts.back().push_back(static_cast<char>(data[i]));
    }
    return parts;
}

// The first byte of `s` (0 when empty), removed from it.
inline uint8_t takeByte(std::string& s)
{
    if (s.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(s[0]);
    s.erase(0, 1);
    return b;
}

}  // namespace fuzzin
