#pragma once
// The cheap edge smoothing that stands in for multisampling when the frame
// is over its time: the 3D view, drawn without samples into a texture, goes
// onto the target through one full-screen pass that scales it up and softens
// its edges (content/shaders/smooth.*). About a tenth of what multisampling
// costs on the software driver.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderStats.h"
#include "engine/render/gpu/GpuBuffer.h"
#include "engine/render/gpu/ShaderProgram.h"

namespace wh {

class RenderTarget;

class EdgeSmoothing {
public:
    bool init(const std::filesystem::path& shaderDir, std::string& error);
    // view onto the frame buffer target, of width x height.
    void draw(const RenderTarget& view, unsigned target, int width, int height, RenderStats& stats);

private:
    ShaderProgram program_;
    Uniform view_;
    Uniform texel_;
    std::unique_ptr<VertexArray> vao_;  // none bound: the vertex shader places the triangle
};

}  // namespace wh
