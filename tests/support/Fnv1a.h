#pragma once
#include <bit>
#include <cstdint>

namespace pellex::test {

// FNV-1a, 64 bits, fed with the exact bit patterns of the values: the golden
// hashes of states and pixels.
class Fnv1a {
public:
    void Add(std::uint32_t v)
    {
        for (int b = 0; b < 4; ++b) {
            hash_ ^= (v >> (8 * b)) & 0xFFu;
            hash_ *= 0x100000001B3ull;
        }
    }
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    void Add(std::int16_t v) { Add(static_cast<std::uint32_t>(static_cast<std::uint16_t>(v))); }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace pellex::test
