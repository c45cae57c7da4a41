/*
 * Finds where a segment first enters a box, sphere or capsule, and the surface normal there.
 * segmentEntry() moves both end points into the shape's frame, lets the solver for that shape type
 * work there, and turns the normal back by the pose. The fraction along the segment is the same in
 * both frames. A segment that starts inside a shape or on its surface has no entry.
 */
#include "engine/physics/SegmentEntry.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

// intoBox() compares this with one component of d, the others with a squared length, where it
// means about 3e-5.
constexpr float kParallel = 1e-9F;

// The segment p + t d, 0 < t <= 1, in the shape's own frame.
struct Segment {
    btVector3 p;
    // The whole way from start to end, not a unit vector, so t is already the fraction returned.
    btVector3 d;
};

// Intersects the ranges of t spent between each pair of faces; the latest way in is the entry.
// With half 1, p.x = -3 and d.x = 4, t0 = 0.5 and t1 = 1, so it enters at 0.5 with normal -x.
std::optional<SegmentEntry> intoBox(const btVector3& half, const Segment& s) {
    float enter = -1.0F;
    float leave = 1.0F;
    int axis = -1;
    float side = 0.0F;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(s.d[i]) < kParallel) {
            if (s.p[i] < -half[i] || s.p[i] > half[i]) return std::nullopt;
            continue;
        }
        const float inv = 1.0F / s.d[i];
        float t0 = (-half[i] - s.p[i]) * inv;
        float t1 = (half[i] - s.p[i]) * inv;
        // Moving up the axis, it comes in through the lower face.
        const float faceSide = s.d[i] > 0.0F ? -1.0F : 1.0F;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // An enter of zero or less means the start is already between all the faces, or the box lies
    // behind it.
    if (axis < 0 || !(enter > 0.0F)) return std::nullopt;
    btVector3 n(0.0F, 0.0F, 0.0F);
    n[axis] = side;
    return SegmentEntry{enter, n};
}

// Where p + t d first meets the ball of radius r about c from outside it.
std::optional<float> intoBall(const btVector3& c, float r, const Segment& s) {
    const btVector3 m = s.p - c;
    const float a = s.d.dot(s.d);
    const float b = m.dot(s.d);
    const float k = m.dot(m) - r * r;
    // Turns down a start in or on the ball, a segment not heading closer, and one too short to
    // divide by. Otherwise the smaller root is the way in: r = 1, c = 0, p.x = -3, d.x = 4 give a
    // = 16, b = -12, k = 8, disc = 16, t = 0.5.
    if (k <= 0.0F || b >= 0.0F || a < kParallel) return std::nullopt;
    const float disc = b * b - a * k;
    if (disc < 0.0F) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (!(t > 0.0F) || t > 1.0F) return std::nullopt;
    return t;
}

std::optional<SegmentEntry> intoSphere(float r, const Segment& s) {
    const auto t = intoBall(btVector3(0.0F, 0.0F, 0.0F), r, s);
    if (!t) return std::nullopt;
    return SegmentEntry{*t, (s.p + s.d * *t).normalized()};
}

// A capsule along y: a cylinder of half height h between two half balls.
std::optional<SegmentEntry> intoCapsule(float r, float h, const Segment& s) {
    const float y = std::clamp(s.p.y(), -h, h);
    if ((s.p - btVector3(0.0F, y, 0.0F)).length2() <= r * r) return std::nullopt;
    std::optional<SegmentEntry> best;
    // The side is a circle problem in x and z. A segment along y has a near zero and can meet only
    // the half balls.
    const float a = s.d.x() * s.d.x() + s.d.z() * s.d.z();
    const float b = s.p.x() * s.d.x() + s.p.z() * s.d.z();
    const float k = s.p.x() * s.p.x() + s.p.z() * s.p.z() - r * r;
    const float disc = b * b - a * k;
    if (a > kParallel && disc >= 0.0F) {
        const float t = (-b - std::sqrt(disc)) / a;
        const btVector3 at = s.p + s.d * t;
        if (t > 0.0F && t <= 1.0F && std::fabs(at.y()) <= h)
            best = SegmentEntry{t, btVector3(at.x(), 0.0F, at.z()).normalized()};
    }
    for (const float end : {-h, h}) {
        const btVector3 c(0.0F, end, 0.0F);
        const auto t = intoBall(c, r, s);
        if (!t || (best && best->fraction <= *t)) continue;
        // The product below has one sign rule for both ends: at end = 2, a hit at y = 1.5 gives -1
        // and is skipped; at end = -2, y = -2.5 gives 1 and is kept.
        const btVector3 at = s.p + s.d * *t;
        // Only the half ball beyond the cylinder's end is the capsule's surface.
        if ((at.y() - end) * end < 0.0F) continue;
        best = SegmentEntry{*t, (at - c).normalized()};
    }
    return best;
}

}  // namespace

std::optional<SegmentEntry> segmentEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                         const btVector3& to) {
    const btTransform inv = pose.inverse();
    const btVector3 p = inv(from);
    const Segment s{p, inv(to) - p};
    std::optional<SegmentEntry> e;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            e = intoBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), s);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            e = intoSphere(static_cast<const btSphereShape&>(shape).getRadius(), s);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The half height leaves out the round ends, as intoCapsule() expects; the capsule
            // must stand along its own y axis.
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            e = intoCapsule(capsule.getRadius(), capsule.getHalfHeight(), s);
            break;
        }
        // A compound also lands here and gives no entry, so its children have to be passed one by
        // one.
        default:
            break;
    }
    if (e) e->normal = pose.getBasis() * e->normal;
    return e;
}

}  // namespace wh
