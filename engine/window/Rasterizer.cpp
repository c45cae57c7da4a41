/*
 * Turns a view's shapes into shaded pixels in software. The camera values are set first, because
 * culling, projection and filling all read them. Each shape is tested by a bounding sphere,
 * transformed, then lit and hazed triangle by triangle, clipped at the near plane and filled row
 * by row. Opaque triangles are filled at once and write depth, while see-through ones wait in a
 * list until the opaque ones are in place. Depth is kept as 1/z, so a larger number is nearer.
 */
#include "engine/window/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/window/ShapeMesh.h"

namespace wh {

namespace {

// Unit length, so that its dot product with a unit normal is the cosine of the angle between them.
const Vec3 kTowardsLight = glm::normalize(Vec3(0.35F, 0.85F, -0.4F));
constexpr float kAmbient = 0.42F;
constexpr float kDiffuse = 0.58F;
constexpr float kHazeStart = 150.0F;
constexpr float kHazeEnd = 700.0F;
constexpr float kHazeMax = 0.8F;

// The distance from p to the nearest point of triangle abc.
float distanceToTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The signs of the dot products tell which part of the triangle is nearest: a corner, an edge
    // or the inside. Corners and edges are tried first; each test that passes returns the distance
    // to that part.
    const Vec3 ab = b - a;
    const Vec3 ac = c - a;
    const Vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0F && d2 <= 0.0F) return glm::length(ap);
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0F && d4 <= d3) return glm::length(bp);
    const float vc = d1 * d4 - d3 * d2;
    // The nearest point lies on edge ab, at the fraction d1 / (d1 - d3) from a. With d1 = 3 and d3
    // = -1 that is three quarters of the way to b.
    if (vc <= 0.0F && d1 >= 0.0F && d3 <= 0.0F) return glm::length(p - (a + ab * (d1 / (d1 - d3))));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0F && d5 <= d6) return glm::length(cp);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0F && d2 >= 0.0F && d6 <= 0.0F) return glm::length(p - (a + ac * (d2 / (d2 - d6))));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0F && (d4 - d3) >= 0.0F && (d5 - d6) >= 0.0F) {
        return glm::length(p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    }
    // No corner or edge was nearest, so p lies over the face and va, vb and vc, scaled to sum to
    // 1, are the weights of a, b and c.
    const float denom = 1.0F / (va + vb + vc);
    return glm::length(p - (a + ab * (vb * denom) + ac * (vc * denom)));
}

Color mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

void Rasterizer::draw(const SceneView& view, FrameBuffer& target) {
    stats_ = {};
    const Color bg = view.background;
    if (!view.hasCamera) {
        target.clear(packColor(Color{bg.r, bg.g, bg.b, 1.0F}));
        return;
    }
    haze_ = mix(bg, Color{1.0F, 1.0F, 1.0F, 1.0F}, 0.35F);
    target.clearGradient(bg, haze_);
    eye_ = view.cameraPosition;
    // The conjugate of a unit quaternion is its inverse, which is why the rotation is normalized
    // first; otherwise the view would be scaled too.
    toCamera_ = glm::conjugate(glm::normalize(view.cameraRotation));
    // Near 180 degrees the tangent below grows without bound and the focal length falls to
    // nothing; at 0 it would be a division by zero.
    const float fov = std::clamp(view.fieldOfView, 1.0F, 170.0F);
    // The focal length is in pixels: a height of 720 and a field of 90 degrees give 360 / tan(45)
    // = 360.
    focal_ = 0.5F * static_cast<float>(target.height()) / std::tan(glm::radians(fov) * 0.5F);
    centreX_ = 0.5F * static_cast<float>(target.width());
    centreY_ = 0.5F * static_cast<float>(target.height());

    translucent_.clear();
    for (const DrawShape& s : view.shapes) drawShape(s, target);
    // See-through parts last, far to near, over what is already there.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
    // These triangles are already lit and hazed, and their corners are in camera space, so only
    // clipping and filling are left.
    for (const Translucent& t : translucent_) drawTriangle(t.camera, t.color, target);
}

// Uses the camera values kept from the last draw that had a camera. True means only that the point
// is past the near plane; it may still land outside the picture.
bool Rasterizer::project(Vec3 world, Vec2& screen) const {
    const Vec3 c = toCamera_ * (world - eye_);
    if (c.z < kNearPlane) return false;
    screen = {centreX_ + c.x / c.z * focal_, centreY_ - c.y / c.z * focal_};
    return true;
}

void Rasterizer::drawShape(const DrawShape& shape, FrameBuffer& target) {
    const glm::mat4& m = shape.model;
    const Vec3 centre(m[3]);
    // Half the diagonal of a unit cube under this matrix, as long as its axes stay perpendicular:
    // a scale of (2, 1, 2) gives 0.5 * sqrt(4 + 1 + 4) = 1.5.
    const float radius = 0.5F * std::sqrt(glm::dot(Vec3(m[0]), Vec3(m[0])) + glm::dot(Vec3(m[1]), Vec3(m[1])) +
                                          glm::dot(Vec3(m[2]), Vec3(m[2])));
    const Vec3 cc = toCamera_ * (centre - eye_);
    if (cc.z + radius < kNearPlane || cc.z - radius > kFarPlane) return;
    // Outside one of the four side planes of the view.
    const float halfW = centreX_;
    const float halfH = centreY_;
    // The side planes pass through the eye, with normals such as (focal, 0, -halfW). Dividing by
    // the normal's length turns each test below into a distance in world units, which can be
    // compared with the radius.
    const float lw = std::sqrt(focal_ * focal_ + halfW * halfW);
    const float lh = std::sqrt(focal_ * focal_ + halfH * halfH);
    if ((focal_ * cc.x - halfW * cc.z) / lw > radius || (-focal_ * cc.x - halfW * cc.z) / lw > radius) return;
    if ((focal_ * cc.y - halfH * cc.z) / lh > radius || (-focal_ * cc.y - halfH * cc.z) / lh > radius) return;

    const ShapeMesh& mesh = ShapeMesh::of(shape.form);
    // These are members so that their storage is reused from shape to shape. Their contents count
    // only until the next shape overwrites them.
    world_.resize(mesh.vertices.size());
    camera_.resize(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        world_[i] = Vec3(m * glm::vec4(mesh.vertices[i], 1.0F));
        camera_[i] = toCamera_ * (world_[i] - eye_);
    }
    const bool seeThrough = shape.color.a < 0.999F;
    ++stats_.shapesDrawn;
    for (const auto& t : mesh.triangles) {
        const Vec3& a = world_[t[0]];
        const Vec3& b = world_[t[1]];
        const Vec3& c = world_[t[2]];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle squashed to a line or point has no normal, and dividing by its length would
        // give NaN.
        if (len < 1e-12F) continue;
        n /= len;
        const Vec3 g = (a + b + c) / 3.0F;
        // Every form is convex: a face points away from the centre.
        if (glm::dot(n, g - centre) < 0.0F) n = -n;
        // The normal was turned outward above, so this drops faces seen from behind or edge-on
        // whatever the winding of the mesh. It applies to see-through shapes too.
        if (glm::dot(n, g - eye_) >= 0.0F) continue;
        const float light = kAmbient + kDiffuse * std::max(0.0F, glm::dot(n, kTowardsLight));
        Color col{shape.color.r * light, shape.color.g * light, shape.color.b * light, shape.color.a};
        // Haze by the triangle's nearest point: a large face (the ground) that
        // reaches the camera stays clear instead of fading as a whole.
        const float dist = distanceToTriangle(eye_, a, b, c);
        // Haze grows in a straight line up to its limit: at distance 425 the share is 275 / 550 =
        // 0.5, and from 590 on it stays at 0.8.
        if (dist > kHazeStart) col = mix(col, haze_, std::min(kHazeMax, (dist - kHazeStart) / (kHazeEnd - kHazeStart)));
        const std::array<Vec3, 3> cam{camera_[t[0]], camera_[t[1]], camera_[t[2]]};
        if (seeThrough) {
            // The sort key is the mean camera depth of the corners, so sorting is by triangle and
            // not by shape.
            translucent_.push_back({cam, col, (cam[0].z + cam[1].z + cam[2].z) / 3.0F});
        } else {
            drawTriangle(cam, col, target);
        }
    }
}

void Rasterizer::drawTriangle(const std::array<Vec3, 3>& cam, const Color& color, FrameBuffer& target) {
    // Clip against the near plane: the polygon keeps at most four corners.
    std::array<Vec3, 4> poly;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec3& p = cam[i];
        const Vec3& q = cam[(i + 1) % 3];
        const bool pIn = p.z >= kNearPlane;
        const bool qIn = q.z >= kNearPlane;
        // An inside corner is added before the crossing on the edge leaving it, which keeps the
        // polygon's corners in order. One corner inside gives a triangle, two give a quad.
        if (pIn) poly[n++] = p;
        if (pIn != qIn) {
            // The corners lie on different sides, so the divisor cannot be zero. From z = 1.05 to
            // z = -0.95, t is -1 / -2 = 0.5.
            const float t = (kNearPlane - p.z) / (q.z - p.z);
            poly[n++] = p + (q - p) * t;
        }
    }
    if (n < 3) return;
    std::array<ScreenVertex, 4> s;
    for (int i = 0; i < n; ++i) {
        // 1/z changes linearly across the screen while z does not, so it is 1/z that is carried
        // along for filling.
        const float inv = 1.0F / poly[i].z;
        s[i] = {centreX_ + poly[i].x * inv * focal_, centreY_ - poly[i].y * inv * focal_, inv};
    }
    const bool blend = color.a < 0.999F;
    ++stats_.trianglesDrawn;
    fill(s[0], s[1], s[2], color, blend, target);
    // The clipped polygon is convex, so a fan from its first corner covers it. It still counts as
    // one triangle in the statistics.
    if (n == 4) fill(s[0], s[2], s[3], color, blend, target);
}

void Rasterizer::fill(const ScreenVertex& v0, const ScreenVertex& v1In, const ScreenVertex& v2In, const Color& color,
                      bool translucent, FrameBuffer& target) {
    ScreenVertex v1 = v1In;
    ScreenVertex v2 = v2In;
    const double area = (static_cast<double>(v1.x) - v0.x) * (static_cast<double>(v2.y) - v0.y) -
                        (static_cast<double>(v1.y) - v0.y) * (static_cast<double>(v2.x) - v0.x);
    if (std::fabs(area) < 1e-6) return;
    // Swapping two corners makes the signed area positive, which the edge functions need to be
    // non-negative inside.
    if (area < 0.0) std::swap(v1, v2);
    const int w = target.width();
    const int h = target.height();
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    // A pixel belongs to the triangle by its centre, half a pixel in. Rows from 2.3 to 5.2 give
    // ceil(1.8) = 2 to floor(4.7) = 4, whose centres are 2.5 and 4.5.
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5F)));
    const int y1 = std::min(h - 1, static_cast<int>(std::floor(maxY - 0.5F)));
    const int bx0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5F)));
    const int bx1 = std::min(w - 1, static_cast<int>(std::floor(maxX - 0.5F)));
    if (y0 > y1 || bx0 > bx1) return;

    // Edge functions A*x + B*y + C, non-negative inside. In double: a triangle
    // clipped close to the camera projects to corners millions of pixels away,
    // where float would lose whole spans.
    struct Edge {
        double a, b, c;
    };
    auto edge = [](const ScreenVertex& p, const ScreenVertex& q) {
        const double a = static_cast<double>(p.y) - q.y;
        const double b = static_cast<double>(q.x) - p.x;
        return Edge{a, b, -(a * p.x + b * p.y)};
    };
    const Edge e12 = edge(v1, v2);  // weight of v0
    const Edge e20 = edge(v2, v0);  // weight of v1
    const Edge e01 = edge(v0, v1);  // weight of v2
    // The edge function opposite v0, taken at v0, equals twice the triangle's area. Dividing by it
    // turns the three edge values into weights that sum to 1.
    const double twiceArea = e12.a * v0.x + e12.b * v0.y + e12.c;
    if (std::fabs(twiceArea) < 1e-9) return;
    const double inv = 1.0 / twiceArea;
    // Combining the corner values with those weights gives one plane, 1/z = zx * x + zy * y + zc,
    // so a row can be stepped by adding zx.
    const auto zx = static_cast<float>((v0.invZ * e12.a + v1.invZ * e20.a + v2.invZ * e01.a) * inv);
    const auto zy = static_cast<float>((v0.invZ * e12.b + v1.invZ * e20.b + v2.invZ * e01.b) * inv);
    const double zc = (v0.invZ * e12.c + v1.invZ * e20.c + v2.invZ * e01.c) * inv;
    const std::uint32_t packed = packColor(Color{color.r, color.g, color.b, 1.0F});
    std::uint32_t* pixels = target.pixels();
    float* depth = target.depth();
    const Edge edges[3] = {e12, e20, e01};

    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5F;
        int xl = bx0;
        int xr = bx1;
        bool empty = false;
        for (const Edge& e : edges) {
            // On this row an edge becomes a * x + rest >= 0. With a = 2 and rest = -9, x must be
            // at least 4.5, so the span starts at pixel 4. A positive a limits the left end and a
            // negative one the right; with a = 0 the edge is horizontal and takes or rejects the
            // whole row.
            const double rest = e.b * py + e.c;
            if (e.a > 0.0) {
                xl = std::max(xl, static_cast<int>(std::max(-1e9, std::ceil(-rest / e.a - 0.5))));
            } else if (e.a < 0.0) {
                xr = std::min(xr, static_cast<int>(std::min(1e9, std::floor(-rest / e.a - 0.5))));
            } else if (rest < 0.0) {
                empty = true;
            }
        }
        if (empty || xl > xr) continue;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        float z = static_cast<float>(zx * (static_cast<double>(xl) + 0.5) + zy * static_cast<double>(py) + zc);
        if (translucent) {
            for (int x = xl; x <= xr; ++x, z += zx) {
                // Tested against depth but not written to it, so a see-through triangle does not
                // hide another that is drawn after it.
                if (z > depth[row + x]) target.blend(x, y, color, 255);
            }
        } else {
            for (int x = xl; x <= xr; ++x, z += zx) {
                // Strictly greater, so at equal depth the triangle drawn first keeps the pixel.
                if (z > depth[row + x]) {
                    depth[row + x] = z;
                    pixels[row + x] = packed;
                }
            }
        }
    }
}

}  // namespace wh
