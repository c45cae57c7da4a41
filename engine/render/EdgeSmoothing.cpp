/*
 * Draws a finished view onto another frame buffer with one shader pass. init() must succeed before
 * draw(), which needs the program, the uniforms and the vertex array it sets up.
 */
#include "engine/render/EdgeSmoothing.h"

#include "engine/render/gpu/GlCheck.h"
#include "engine/render/gpu/GpuTexture.h"
#include "engine/render/gpu/PassState.h"
#include "engine/render/gpu/RenderTarget.h"

namespace wh {

bool EdgeSmoothing::init(const std::filesystem::path& shaderDir, std::string& error) {
    if (!program_.load(shaderDir, "smooth", error)) return false;
    view_ = program_.uniform("uView");
    texel_ = program_.uniform("uTexel");
    vao_ = std::make_unique<VertexArray>();
    return true;
}

void EdgeSmoothing::draw(const RenderTarget& view, unsigned target, int width, int height, RenderStats& stats) {
    PassState pass;
    pass.framebuffer = target;
    pass.width = width;
    pass.height = height;
    beginPass(pass);
    program_.use();
    GpuTexture::bind(0, view.colorTexture());
    program_.set(view_, 0);
    // One texel of the source view, not of the target, whose size may differ.
    program_.set(texel_, Vec2{1.0F / static_cast<float>(view.width()), 1.0F / static_cast<float>(view.height())});
    vao_->draw(0, 3);
    // Leaves unit 0 empty, so the view's texture is not still bound there afterwards.
    GpuTexture::bind(0, 0);
    ++stats.drawCalls;
    checkGl("edge smoothing");
}

}  // namespace wh
