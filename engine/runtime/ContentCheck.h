#pragma once
// Validates every scene and template of the content folder.

#include <string>
#include <vector>

namespace wh {

class Engine;

// Builds every content file without running it; returns the error lines.
std::vector<std::string> checkContent(Engine& engine);

}  // namespace wh
