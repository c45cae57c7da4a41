#pragma once
// A GLSL ES 3.00 program made of two files of content/shaders. A line
// `#include "name"` takes in another file of that folder; errors name the
// file and the line they are on. The locations of its uniforms are read
// once, when it links: a renderer asks for the ones it sets when it starts
// and sets them by location every frame.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math.h"

namespace wh {

// Where a program keeps one uniform; setting one the program does not use does nothing.
struct Uniform {
    int location = -1;
};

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

    void use() const;
    // The uniform of that name as the link found it.
    Uniform uniform(const std::string& name) const;
    // Each sets a uniform of the program in use.
    void set(Uniform u, float v) const;
    void set(Uniform u, int v) const;
    void set(Uniform u, Vec2 v) const;
    void set(Uniform u, Vec3 v) const;
    void set(Uniform u, const glm::mat4& m) const;

private:
    void readUniforms();

    unsigned program_ = 0;
    std::map<std::string, int> uniforms_;  // name -> location, from the link
};

}  // namespace wh
