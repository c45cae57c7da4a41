#pragma once
// What a pass draws into and how it tests depth and blends, set whole when
// the pass begins, so that no draw inherits state a pass before it left
// behind. A pass may clear what it draws into first. Inside a pass only a
// draw's depth offset changes (a marking lifted off the road).

#include <optional>

#include "platform/math.h"

namespace wh {

struct PassState {
    enum class Depth {
        Off,       // neither tested nor written
        Less,      // nearer than what is there, and written
        LessKept,  // nearer than what is there; what is there is kept
        LessEqualKept,
    };
    enum class Blend {
        Off,
        Alpha,          // by the source's alpha; alpha adds up to coverage
        Premultiplied,  // colour already weighed by its alpha
        Under,          // only where the target's alpha leaves room
    };
    // A polygon offset; none when both are 0.
    struct Offset {
        float factor = 0.0F;
        float units = 0.0F;
    };

    unsigned framebuffer = 0;  // 0: the window's own
    int width = 0;
    int height = 0;
    Depth depth = Depth::Off;
    Blend blend = Blend::Off;
    Offset offset;
};

struct PassClear {
    std::optional<Color> color;
    bool depth = false;
};

void beginPass(const PassState& state, const PassClear& clear = {});
// A draw's own offset inside its pass.
void setDepthOffset(const PassState::Offset& offset);
// The frame buffer bound now, for a pass that draws where its caller drew.
unsigned boundFramebuffer();
// Colour of from's width x height onto to's, scaled smoothly when the sizes differ.
void blit(unsigned from, int fromWidth, int fromHeight, unsigned to, int toWidth, int toHeight);

}  // namespace wh
