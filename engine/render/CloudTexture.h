#pragma once
// The sky's clouds as a picture made once at start: two layers of tiling
// value noise (broad banks in red, smaller puffs in green), so the sky shader
// pays two texture lookups a pixel instead of a noise sum.

#include "engine/render/PngFile.h"

namespace wh {

class CloudTexture {
public:
    // size x size texels, tiling at its edges; the same picture on every machine.
    static Picture make(int size);
};

}  // namespace wh
