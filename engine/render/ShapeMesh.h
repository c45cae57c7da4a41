#pragma once
// The unit meshes of the drawn shape forms, each filling the cube -0.5..0.5
// so that a shape's size scales it: a box; a cylinder and a cone standing on
// y (the cone's tip up); a sphere; a wedge whose sloped top rises from the
// front (-z) to a full-height back face (+z), like a ramp driven forward.
// Flat faces have hard edges; round sides are smooth.

#include <cstdint>
#include <vector>

#include "engine/render/ModelData.h"
#include "platform/drawing.h"

namespace wh {

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // The shared mesh of a form, built once.
    static const ShapeMesh& of(ShapeForm form);
};

}  // namespace wh
