#pragma once
// The processor family this build runs on, as replays record it: the
// simulation's floating point gives the same results only on the same family.

#include <string_view>

namespace wh {

constexpr std::string_view machineKind() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__arm__)
    return "arm";
#elif defined(__i386__)
    return "x86";
#else
    return "unknown";
#endif
}

}  // namespace wh
