// The direct segment tests the wheels and the other rays use against static
// geometry, held to the physics library's own ray test of the same shape:
// the same entry, and none where it finds none. The library's test is a
// convex cast that stops up to a couple of centimetres short of a large box
// and gives round shapes a normal a few degrees off; those are the
// tolerances.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/SegmentEntry.h"

namespace wh::test {
namespace {

// Puts the same shapes, poses and segments through segmentEntry and through Bullet's own ray test,
// and compares where and at what angle each one enters. Every Case is turned into a Bullet shape
// by makeShape, and both tests read that one shape. The case's flag says whether segmentEntry
// should find an entry; libraryRay supplies the reference values for those that do. Fractions run
// from 0 at the start of the segment to 1 at its end, so they are multiplied by its length before
// they are compared.
struct LibraryHit {
    float fraction;
    btVector3 normal;
};

// Uses a temporary collision object that only borrows the shape, so no Bullet world has to be set
// up. The callback's fraction and normal mean something only after a hit, which is why a miss
// returns first. The normal is brought to unit length so that its dot product with another unit
// normal is the cosine of the angle between them.
std::optional<LibraryHit> libraryRay(btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                     const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(pose);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, &shape, pose, result);
    if (!result.hasHit()) return std::nullopt;
    return LibraryHit{result.m_closestHitFraction, result.m_hitNormalWorld.normalized()};
}

// The flag enters is also false for a segment that begins inside the shape, since it never crosses
// the surface inwards.
struct Case {
    const char* what;
    ShapeParams shape;
    btTransform pose;
    btVector3 from;
    btVector3 to;
    bool enters;
};

// These helpers fill ShapeParams by position, so fields that the shape has no use for, such as a
// box's radius, still need a value to keep the later ones in place.
ShapeParams box(Vec3 size) { return {ShapeKind::Box, size, 0.5F, 2.0F, Vec3(1.0F)}; }
ShapeParams ball(float r) { return {ShapeKind::Sphere, Vec3(1.0F), r, 2.0F, Vec3(1.0F)}; }
ShapeParams capsule(float r, float h) { return {ShapeKind::Capsule, Vec3(1.0F), r, h, Vec3(1.0F)}; }

btTransform at(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) { return btTransform(q, p); }

TEST(SegmentEntry, MeetsShapesWhereTheLibrarysRayDoes) {
    // Angles are in radians: 0.2 is about 11.5 degrees, and the 0.9 below is about 52.
    const btQuaternion ramp(btVector3(1.0F, 0.0F, 0.0F), 0.2F);
    const btQuaternion turned(btVector3(0.3F, 1.0F, 0.2F).normalized(), 0.9F);
    // The misses sit close to hits: the segment towards the wall ends at z = 9 with the near face
    // at 9.5, and the one past the ball runs at height 1.2 over a radius of 1. For the ground
    // tile, whose top is at 0, the entry lies 0.8 m along a segment of 1.5 m, a fraction of about
    // 0.53.
    const Case cases[] = {
        {"down onto a ground tile",
         box(Vec3(400.0F, 1.0F, 400.0F)),
         at({-200.0F, -0.5F, 200.0F}),
         {-137.3F, 0.8F, 251.9F},
         {-137.3F, -0.7F, 251.9F},
         true},
        {"down onto a ramp",
         box(Vec3(8.0F, 1.0F, 16.0F)),
         at({0.0F, 0.0F, 40.0F}, ramp),
         {1.0F, 3.0F, 43.0F},
         {1.0F, -1.0F, 43.0F},
         true},
        {"across a turned box",
         box(Vec3(2.0F, 3.0F, 1.0F)),
         at({5.0F, 1.0F, -2.0F}, turned),
         {-3.0F, 1.2F, -2.1F},
         {12.0F, 0.8F, -1.9F},
         true},
        {"ending short of a wall",
         box(Vec3(4.0F, 4.0F, 1.0F)),
         at({0.0F, 0.0F, 10.0F}),
         {0.0F, 0.0F, 0.0F},
         {0.0F, 0.0F, 9.0F},
         false},
        {"from inside a box", box(Vec3(2.0F)), at({0.0F, 0.0F, 0.0F}), {0.2F, 0.5F, 0.1F}, {0.2F, -10.0F, 0.1F}, false},
        {"along beside a box", box(Vec3(2.0F)), at({0.0F, 0.0F, 0.0F}), {1.5F, 5.0F, 0.0F}, {1.5F, -5.0F, 0.0F}, false},
        {"into a ball", ball(1.5F), at({0.0F, 2.0F, 0.0F}), {-4.0F, 2.5F, 0.3F}, {4.0F, 2.1F, -0.2F}, true},
        {"past a ball", ball(1.0F), at({0.0F, 0.0F, 0.0F}), {-4.0F, 1.2F, 0.0F}, {4.0F, 1.2F, 0.0F}, false},
        {"into a capsule's side",
         capsule(0.4F, 2.0F),
         at({0.0F, 1.0F, 0.0F}, turned),
         {-3.0F, 1.1F, 0.2F},
         {3.0F, 0.9F, 0.1F},
         true},
        {"onto a capsule's end",
         capsule(0.4F, 2.0F),
         at({0.0F, 1.0F, 0.0F}),
         {0.1F, 5.0F, 0.0F},
         {0.1F, -5.0F, 0.0F},
         true},
        {"from inside a capsule",
         capsule(0.4F, 2.0F),
         at({0.0F, 1.0F, 0.0F}),
         {0.0F, 1.2F, 0.0F},
         {3.0F, 1.2F, 0.0F},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<btCollisionShape> shape = makeShape(c.shape);
        const auto direct = segmentEntry(*shape, c.pose, c.from, c.to);
        const auto library = libraryRay(*shape, c.pose, c.from, c.to);
        // This is fatal because the lines below read the entry, which exists only when one was
        // found.
        ASSERT_EQ(direct.has_value(), c.enters);
        if (!c.enters) continue;
        ASSERT_TRUE(library.has_value());
        const float length = (c.to - c.from).length();
        EXPECT_NEAR(direct->fraction * length, library->fraction * length, 0.02F) << "metres along the ray";
        // A cosine of 0.99 allows about 8 degrees between the normals.
        EXPECT_GT(direct->normal.dot(library->normal), 0.99F);
        // The dot product alone would also accept a normal that is too long, so the length is
        // checked separately.
        EXPECT_NEAR(direct->normal.length(), 1.0F, 1e-5F);
    }
}

}  // namespace
}  // namespace wh::test
