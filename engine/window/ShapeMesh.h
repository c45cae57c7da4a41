#pragma once
// The low-poly unit meshes of the drawn shape forms, each filling the cube
// -0.5..0.5 so that a shape's size scales it: a box; a cylinder and a cone
// standing on y (the cone's tip up); a sphere; a wedge whose sloped top rises
// from the front (-z) to a full-height back face (+z), like a ramp driven
// forward. Every form is convex, which the rasteriser uses to orient faces.

#include <array>
#include <vector>

#include "platform/drawing.h"
#include "platform/math.h"

namespace wh {

struct ShapeMesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<int, 3>> triangles;

    // The shared mesh of a form, built once.
    static const ShapeMesh& of(ShapeForm form);
};

}  // namespace wh
