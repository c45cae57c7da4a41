// Feeds arbitrary bytes to the replay reader, checksum line and all: the
// fuzzer's own inputs rarely carry a right checksum, so each input is also
// read with one made for it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Fingerprint.h"
#include "engine/core/InputTape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    for (const std::string& all : {text, text + "\nchecksum " + wh::Fingerprint::of(text) + "\n"}) {
        const auto tape = wh::InputTape::parse(all, "fuzz.replay", error);
        if (!tape) continue;
        // Every frame the player would ask for has a time and its inputs, if any.
        const std::size_t frames = tape->frames.size();
        for (std::size_t f : {std::size_t{0}, frames / 2, frames > 0 ? frames - 1 : 0}) {
            if (!(tape->frames.dt(f) >= 0.0F)) __builtin_trap();
            if (const wh::TapeInputs* in = tape->frames.inputsOf(f); in != nullptr && in->frame != f) __builtin_trap();
        }
    }
    return 0;
}
