/*
 * Turns a pass's description into GL state. beginPass() binds the target, clears it if asked, and
 * then sets depth, blending and offset in full, whatever was set before. The clear has to come
 * before the pass's own depth state, which may forbid depth writes.
 */
#include "engine/render/gpu/PassState.h"

#include <GLES3/gl3.h>

namespace wh {

namespace {

void applyDepth(PassState::Depth depth) {
    if (depth == PassState::Depth::Off) {
        glDisable(GL_DEPTH_TEST);
        // Harmless to the draws, since GL writes no depth while the test is off.
        glDepthMask(GL_TRUE);  // a clear of the depth needs it
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(depth == PassState::Depth::LessEqualKept ? GL_LEQUAL : GL_LESS);
    glDepthMask(depth == PassState::Depth::Less ? GL_TRUE : GL_FALSE);
}

void applyBlend(PassState::Blend blend) {
    switch (blend) {
        case PassState::Blend::Off:
            glDisable(GL_BLEND);
            return;
        case PassState::Blend::Alpha:
            // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 *
            // 0.5 = 0.75, where the colour's factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case PassState::Blend::Premultiplied:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case PassState::Blend::Under:
            // With a target alpha of 0.75, a quarter of the source is added; a source alpha of 1
            // fills it up to 1.
            glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            break;
    }
    glEnable(GL_BLEND);
}

}  // namespace

void beginPass(const PassState& state, const PassClear& clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    glViewport(0, 0, state.width, state.height);
    // The scissor would limit the clear as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    GLbitfield bits = 0;
    if (clear.color) {
        glClearColor(clear.color->r, clear.color->g, clear.color->b, clear.color->a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clear.depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits != 0) glClear(bits);
    applyDepth(state.depth);
    applyBlend(state.blend);
    setDepthOffset(state.offset);
}

void setDepthOffset(const PassState::Offset& offset) {
    if (offset.factor == 0.0F && offset.units == 0.0F) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(offset.factor, offset.units);
}

unsigned boundFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<unsigned>(bound);
}

void blit(unsigned from, int fromWidth, int fromHeight, unsigned to, int toWidth, int toHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool same = fromWidth == toWidth && fromHeight == toHeight;
    glBlitFramebuffer(0, 0, fromWidth, fromHeight, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
}

}  // namespace wh
