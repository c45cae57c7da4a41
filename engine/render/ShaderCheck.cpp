/*
 * Sets up a GL context, then has ShaderProgram compile the folder on it.
 */
#include "engine/render/ShaderCheck.h"

#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/ShaderProgram.h"

namespace wh {

std::vector<std::string> checkShaders(const std::filesystem::path& folder) {
    std::string error;
    auto context = EglContext::create(error);
    // Returned as a problem itself, since an empty list would read as no errors.
    if (!context) return {folder.string() + ": the shaders cannot be checked: " + error};
    return ShaderProgram::checkFolder(folder);
}

}  // namespace wh
