#pragma once
// A 64-bit FNV-1a fingerprint: tells a changed or damaged file from the one
// that was written, and one content folder from another. Not a defence
// against someone who forges a file on purpose.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace wh {

class Fingerprint {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return hash_; }
    // Sixteen lower-case hexadecimal digits.
    std::string hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

    static std::string of(std::string_view bytes) {
        Fingerprint f;
        f.add(bytes);
        return f.hex();
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace wh
