/*
 * Wraps a few OpenGL ES driver calls, which need a current context.
 */
#include "engine/render/gpu/Device.h"

#include <GLES3/gl3.h>

namespace wh {

namespace {

std::string text(GLenum name) {
    // glGetString returns null on an error, which a std::string cannot be built from.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s != nullptr ? s : "";
}

}  // namespace

void waitForGpu() { glFinish(); }

std::string gpuRendererName() { return text(GL_RENDERER); }

std::string gpuVersionName() { return text(GL_VERSION); }

}  // namespace wh
