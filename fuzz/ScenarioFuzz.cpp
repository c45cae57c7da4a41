// Feeds arbitrary bytes to the scenario parser.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto script = wh::parseScenario(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& line : script.lines) {
        if (line.words.empty()) __builtin_trap();  // empty lines are never kept
    }
    return 0;
}
