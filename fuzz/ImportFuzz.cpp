// Feeds arbitrary bytes to the reader of imported saves, as they are and
// with a right checksum, and writes back what it accepts: the text of the
// values read must read back as the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Fingerprint.h"
#include "engine/store/PortableSave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string signed_ = text + ",\n  \"checksum\": \"" + wh::Fingerprint::of(text) + "\"\n}\n";
    for (const std::string& all : {text, signed_}) {
        std::string error;
        const auto values = wh::readPortableSave(all, error);
        if (!values) continue;
        const auto again = wh::readPortableSave(wh::portableSaveText(*values), error);
        if (!again || *again != *values) __builtin_trap();
    }
    return 0;
}
