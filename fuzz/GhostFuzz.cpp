// Feeds arbitrary bytes to the ghost reader, as they are and with a right
// checksum line, so that the fuzzer reaches the fields behind the checksum.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Fingerprint.h"
#include "engine/sdk/GhostFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& all : {text, text + "\nchecksum " + wh::Fingerprint::of(text) + "\n"}) {
        wh::GhostRun run;
        std::string why;
        using Found = wh::GhostFolder::Found;
        const Found found = wh::GhostFolder::examineText(all, "career-1", "0123456789abcdef", run, why);
        if (found == Found::None) __builtin_trap();  // a file was read: it is something
        if (found != Found::Usable) continue;
        if (run.poses.empty() || run.vehicle < 0) __builtin_trap();
        for (const wh::GhostPose& p : run.poses) {
            if (!std::isfinite(p.position.x) || !std::isfinite(p.rotation.w)) __builtin_trap();
        }
    }
    return 0;
}
