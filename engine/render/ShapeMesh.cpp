/*
 * Builds the five unit solids from shared pieces: flat faces for the box and the wedge, round
 * sides and discs for the cylinder and the cone, and a grid of rings for the sphere. Every piece
 * appends vertices to the mesh it is given and then indexes them from the count it found there.
 * Triangles run counter-clockwise seen from outside, which a new piece has to keep to.
 */
#include "engine/render/ShapeMesh.h"

#include <cmath>
#include <numbers>

namespace wh {

namespace {

constexpr int kRoundSegments = 24;  // around cylinders, cones and spheres
constexpr int kSphereRings = 12;
constexpr float kPi = std::numbers::pi_v<float>;

// The texture is laid on flat along z: the corner at x -0.5, y 0.5 gets (0, 0) and the one at x
// 0.5, y -0.5 gets (1, 1). The normal may come in any length but zero.
std::uint32_t vertex(ShapeMesh& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, glm::normalize(n), Vec2(p.x + 0.5F, 0.5F - p.y)});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A flat face of three or four corners, counter-clockwise seen from outside.
void face(ShapeMesh& m, std::initializer_list<Vec3> corners) {
    const Vec3* c = corners.begin();
    // The first three corners decide the normal for the whole face, so a fourth must lie in their
    // plane. Each face has vertices of its own, which keeps its edges hard.
    const Vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : corners) vertex(m, p, n);
    // A fan from the first corner: four corners give 0 1 2 and 0 2 3.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
        m.indices.insert(m.indices.end(), {first, first + i, first + i + 1});
}

// Bits 1, 2 and 4 of i choose the positive side in x, y and z: corner(5) is (0.5, -0.5, 0.5).
Vec3 corner(int i) { return {(i & 1) ? 0.5F : -0.5F, (i & 2) ? 0.5F : -0.5F, (i & 4) ? 0.5F : -0.5F}; }

ShapeMesh box() {
    ShapeMesh m;
    face(m, {corner(0), corner(2), corner(3), corner(1)});  // -z
    face(m, {corner(4), corner(5), corner(7), corner(6)});  // +z
    face(m, {corner(0), corner(1), corner(5), corner(4)});  // -y
    face(m, {corner(2), corner(6), corner(7), corner(3)});  // +y
    face(m, {corner(0), corner(4), corner(6), corner(2)});  // -x
    face(m, {corner(1), corner(3), corner(7), corner(5)});  // +x
    return m;
}

ShapeMesh wedge() {
    ShapeMesh m;
    const Vec3 b0{-0.5F, -0.5F, -0.5F}, b1{0.5F, -0.5F, -0.5F}, b2{0.5F, -0.5F, 0.5F}, b3{-0.5F, -0.5F, 0.5F};
    const Vec3 t4{-0.5F, 0.5F, 0.5F}, t5{0.5F, 0.5F, 0.5F};
    face(m, {b0, b1, b2, b3});  // bottom
    face(m, {b3, b2, t5, t4});  // back
    face(m, {b0, t4, t5, b1});  // slope
    face(m, {b0, b3, t4});
    face(m, {b1, t5, b2});
    return m;
}

// The minus on z makes a growing i run counter-clockwise seen from above; the winding of discs,
// sides and sphere rests on it.
Vec3 onCircle(int i, float y) {
    const float a = 2.0F * kPi * static_cast<float>(i) / kRoundSegments;
    return {0.5F * std::cos(a), y, -0.5F * std::sin(a)};
}

void disc(ShapeMesh& m, float y, bool up) {
    const std::uint32_t centre = vertex(m, {0.0F, y, 0.0F}, {0.0F, up ? 1.0F : -1.0F, 0.0F});
    for (int i = 0; i < kRoundSegments; ++i) vertex(m, onCircle(i, y), {0.0F, up ? 1.0F : -1.0F, 0.0F});
    for (std::uint32_t i = 0; i < kRoundSegments; ++i) {
        const std::uint32_t a = centre + 1 + i;
        // The remainder joins the last rim vertex to the first.
        const std::uint32_t b = centre + 1 + (i + 1) % kRoundSegments;
        if (up) {
            m.indices.insert(m.indices.end(), {centre, a, b});
        } else {
            m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
}

// Round sides from the bottom ring (radius 0.5) to the top ring (radius top).
void sides(ShapeMesh& m, float top) {
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    const float slope = 0.5F - top;  // outward lean of the normal
    // One column more than there are segments: the last repeats the first, so the quads below need
    // no wrap-around.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const Vec3 bottom = onCircle(i, -0.5F);
        const Vec3 out{bottom.x * 2.0F, slope, bottom.z * 2.0F};
        vertex(m, bottom, out);
        // With top 0 the upper points all meet in the tip, yet each keeps the normal of its own
        // column, so the shading still turns around the cone.
        vertex(m, Vec3(bottom.x * top * 2.0F, 0.5F, bottom.z * top * 2.0F), out);
    }
    for (std::uint32_t i = 0; i < kRoundSegments; ++i) {
        const std::uint32_t a = first + 2 * i;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
}

ShapeMesh cylinder() {
    ShapeMesh m;
    sides(m, 0.5F);
    disc(m, -0.5F, false);
    disc(m, 0.5F, true);
    return m;
}

ShapeMesh cone() {
    ShapeMesh m;
    sides(m, 0.0F);
    disc(m, -0.5F, false);
    return m;
}

ShapeMesh sphere() {
    ShapeMesh m;
    for (int r = 0; r <= kSphereRings; ++r) {
        const float phi = kPi * static_cast<float>(r) / kSphereRings;
        for (int i = 0; i <= kRoundSegments; ++i) {
            const Vec3 ring = onCircle(i, 0.0F) * 2.0F;
            // Ring 0 is the bottom pole and the last ring the top one. The direction has length 1,
            // so half of it is the point on the surface.
            const Vec3 n{ring.x * std::sin(phi), -std::cos(phi), ring.z * std::sin(phi)};
            vertex(m, n * 0.5F, n);
        }
    }
    const std::uint32_t row = kRoundSegments + 1;
    for (std::uint32_t r = 0; r < kSphereRings; ++r) {
        for (std::uint32_t i = 0; i < kRoundSegments; ++i) {
            const std::uint32_t a = r * row + i;
            m.indices.insert(m.indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    return m;
}

}  // namespace

const ShapeMesh& ShapeMesh::of(ShapeForm form) {
    // The form's number is the index, so this order has to follow ShapeForm. A number beyond the
    // list gets the box.
    static const ShapeMesh kMeshes[] = {box(), cylinder(), wedge(), sphere(), cone()};
    const auto i = static_cast<std::size_t>(form);
    return kMeshes[i < std::size(kMeshes) ? i : 0];
}

}  // namespace wh
