#pragma once
// A GLSL ES 3.00 program made of two files of content/shaders. A line
// `#include "name"` takes in another file of that folder; errors name the
// file and the line they are on.

#include <filesystem>
#include <string>
#include <vector>

namespace wh {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // name.vert and name.frag of folder, compiled and linked; false with the
    // reasons in error. Each of defines becomes a `#define` line of both
    // stages, for a variant that leaves out work it does not need.
    bool load(const std::filesystem::path& folder, const std::string& name, std::string& error,
              const std::vector<std::string>& defines = {});
    // Compiles every .vert and .frag file of folder on the current context,
    // and again with each name it tests with #ifdef; one line per problem,
    // each naming the file and the line.
    static std::vector<std::string> checkFolder(const std::filesystem::path& folder);

    unsigned id() const { return program_; }
    void use() const;
    int uniform(const char* name) const;

private:
    unsigned program_ = 0;
};

}  // namespace wh
