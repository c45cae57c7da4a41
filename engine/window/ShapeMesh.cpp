/*
 * Builds five small triangle meshes from index lists and hands them out by form. The round ones
 * take their points from onCircle, and faces with four corners are split by quad. All of them are
 * made together on the first call of of() and shared from then on, so callers hold references that
 * stay good until the program ends.
 */
#include "engine/window/ShapeMesh.h"

#include <cmath>
#include <numbers>

namespace wh {

namespace {

constexpr int kRoundSegments = 12;  // around cylinders, cones and spheres
constexpr int kSphereRings = 6;

// Cuts the face along a-c, so the corners must be given in order around its outline.
void quad(ShapeMesh& m, int a, int b, int c, int d) {
    m.triangles.push_back({a, b, c});
    m.triangles.push_back({a, c, d});
}

ShapeMesh box() {
    ShapeMesh m;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: corner 5 (binary 101) is (0.5, -0.5,
        // 0.5). The index lists below rely on this numbering.
        m.vertices.emplace_back((i & 1) ? 0.5F : -0.5F, (i & 2) ? 0.5F : -0.5F, (i & 4) ? 0.5F : -0.5F);
    }
    quad(m, 0, 1, 3, 2);  // -z
    quad(m, 4, 6, 7, 5);  // +z
    quad(m, 0, 4, 5, 1);  // -y
    quad(m, 2, 3, 7, 6);  // +y
    quad(m, 0, 2, 6, 4);  // -x
    quad(m, 1, 5, 7, 3);  // +x
    return m;
}

ShapeMesh wedge() {
    ShapeMesh m;
    // Bottom corners 0..3, the top edge of the back face 4..5.
    m.vertices = {{-0.5F, -0.5F, -0.5F}, {0.5F, -0.5F, -0.5F}, {0.5F, -0.5F, 0.5F},
                  {-0.5F, -0.5F, 0.5F},  {-0.5F, 0.5F, 0.5F},  {0.5F, 0.5F, 0.5F}};
    quad(m, 0, 1, 2, 3);  // bottom
    quad(m, 3, 2, 5, 4);  // back
    quad(m, 0, 4, 5, 1);  // slope
    m.triangles.push_back({0, 3, 4});
    m.triangles.push_back({1, 5, 2});
    return m;
}

Vec3 onCircle(int i, float y) {
    // Point 0 lies on +x and the points run towards +z: with 12 segments, i = 3 is a quarter turn,
    // at z = 0.5.
    const float a = 2.0F * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
    return {0.5F * std::cos(a), y, 0.5F * std::sin(a)};
}

ShapeMesh cylinder() {
    ShapeMesh m;
    for (int i = 0; i < kRoundSegments; ++i) {
        m.vertices.push_back(onCircle(i, -0.5F));
        m.vertices.push_back(onCircle(i, 0.5F));
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        const int j = (i + 1) % kRoundSegments;
        // Bottom points have even indices and top points odd ones. The modulo closes the ring: for
        // i = 11, j is 0 and the face is 22, 0, 1, 23.
        quad(m, 2 * i, 2 * j, 2 * j + 1, 2 * i + 1);
    }
    for (int i = 1; i + 1 < kRoundSegments; ++i) {
        // Each cap is a fan from its first point, ten triangles for twelve points.
        m.triangles.push_back({0, 2 * i, 2 * (i + 1)});
        m.triangles.push_back({1, 2 * (i + 1) + 1, 2 * i + 1});
    }
    return m;
}

ShapeMesh cone() {
    ShapeMesh m;
    for (int i = 0; i < kRoundSegments; ++i) m.vertices.push_back(onCircle(i, -0.5F));
    const int tip = static_cast<int>(m.vertices.size());
    m.vertices.emplace_back(0.0F, 0.5F, 0.0F);
    for (int i = 0; i < kRoundSegments; ++i) m.triangles.push_back({i, (i + 1) % kRoundSegments, tip});
    for (int i = 1; i + 1 < kRoundSegments; ++i) m.triangles.push_back({0, i, i + 1});
    return m;
}

ShapeMesh sphere() {
    ShapeMesh m;
    m.vertices.emplace_back(0.0F, -0.5F, 0.0F);
    for (int r = 1; r < kSphereRings; ++r) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / kSphereRings;
        // The rings run from bottom to top. Ring 1 has y about -0.43 and half the full radius;
        // ring 3 is the equator, with y 0 and the full radius.
        const float y = -0.5F * std::cos(phi);
        const float radius = std::sin(phi);
        for (int i = 0; i < kRoundSegments; ++i) {
            const Vec3 p = onCircle(i, y);
            m.vertices.emplace_back(p.x * radius, y, p.z * radius);
        }
    }
    const int top = static_cast<int>(m.vertices.size());
    m.vertices.emplace_back(0.0F, 0.5F, 0.0F);
    // Index 0 is the bottom pole, so ring 1 starts at 1 and ring 2 at 13. The modulo lets callers
    // pass i + 1 at the seam: at(1, 12) is 1 again.
    auto at = [](int ring, int i) { return 1 + (ring - 1) * kRoundSegments + (i % kRoundSegments); };
    for (int i = 0; i < kRoundSegments; ++i) {
        m.triangles.push_back({0, at(1, i + 1), at(1, i)});
        m.triangles.push_back({top, at(kSphereRings - 1, i), at(kSphereRings - 1, i + 1)});
        for (int r = 1; r + 1 < kSphereRings; ++r) quad(m, at(r, i), at(r, i + 1), at(r + 1, i + 1), at(r + 1, i));
    }
    return m;
}

}  // namespace

const ShapeMesh& ShapeMesh::of(ShapeForm form) {
    // The order must follow the numeric values of ShapeForm, because the form is used as the
    // index.
    static const ShapeMesh kMeshes[] = {box(), cylinder(), wedge(), sphere(), cone()};
    const auto i = static_cast<std::size_t>(form);
    // A value past the end of the table gets the box instead of reading outside it.
    return kMeshes[i < std::size(kMeshes) ? i : 0];
}

}  // namespace wh
