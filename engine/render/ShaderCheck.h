#pragma once
// The content check of the shaders: each file of the folder compiled on a
// headless GL context, one line per problem naming the file and the line.

#include <filesystem>
#include <string>
#include <vector>

namespace wh {

std::vector<std::string> checkShaders(const std::filesystem::path& folder);

}  // namespace wh
