// A scripted drive through a small town of boxes, held to a recorded path:
// across the seams of ground tiles, over a kerb, round a corner at full lock,
// up a ramp and off its end, then braking to a stop. The path was recorded
// when every static box was its own object in the library and each wheel ray
// was a convex cast through its broadphase; the merged town and the direct
// ray must keep the feel, so the drive must stay within the tolerances below.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/vehicle/VehicleRigs.h"

namespace wh::test {
namespace {

struct Sample {
    float x, y, z;  // metres
    float heading;  // degrees
    float speed;    // forward, metres a second
};

// Where the car was every half second of the drive below, as recorded.
const Sample kRecorded[] = {
    {0.00F, 0.19F, 0.00F, 0.0F, 0.00F},     {0.00F, 0.20F, 1.04F, 0.0F, 3.82F},
    {0.00F, 0.20F, 3.83F, 0.0F, 6.25F},     {0.00F, 0.20F, 7.94F, 0.0F, 9.84F},
    {0.00F, 0.21F, 13.57F, 0.0F, 11.89F},   {0.00F, 0.19F, 20.43F, 0.0F, 15.09F},
    {0.00F, 0.20F, 28.66F, 0.0F, 16.98F},   {0.23F, 0.20F, 36.95F, 8.4F, 16.22F},
    {1.98F, 0.20F, 44.58F, 23.7F, 15.26F},  {5.47F, 0.20F, 51.06F, 39.9F, 14.30F},
    {10.33F, 0.20F, 55.92F, 57.3F, 13.34F}, {16.77F, 0.20F, 59.61F, 63.1F, 16.15F},
    {24.65F, 0.20F, 63.60F, 63.2F, 18.79F}, {33.60F, 0.25F, 68.13F, 63.2F, 20.88F},
    {43.07F, 2.06F, 72.91F, 63.2F, 21.93F}, {52.74F, 2.90F, 77.81F, 63.2F, 21.68F},
    {62.41F, 1.30F, 82.70F, 63.2F, 21.68F}, {71.15F, 0.09F, 87.12F, 63.2F, 16.44F},
    {76.48F, 0.22F, 89.82F, 63.2F, 8.44F},
};

// How far the drive may stray from the record: a car's width is 1.8 m, a
// lane about 3.5 m; a few degrees of heading are not felt in a turn.
constexpr float kPositionTolerance = 0.5F;
constexpr float kHeightTolerance = 0.1F;
constexpr float kHeadingTolerance = 3.0F;
constexpr float kSpeedTolerance = 0.4F;

void town(PhysicsEngine& fx) {
    // Ground tiles of 40 m: the wheels cross a seam every few seconds.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 6; ++j) {
            fx.wall("Tile" + std::to_string(i) + "_" + std::to_string(j),
                    Vec3(-60.0F + 40.0F * static_cast<float>(i), -0.5F, -20.0F + 40.0F * static_cast<float>(j)),
                    Vec3(40.0F, 1.0F, 40.0F));
        }
    }
    fx.wall("Kerb", Vec3(0.0F, 0.06F, 12.0F), Vec3(12.0F, 0.12F, 0.6F));
    // Across the way out of the corner, its far end 1.9 m up.
    SceneObject& ramp = fx.wall("Ramp", Vec3(36.0F, 0.0F, 69.3F), Vec3(8.0F, 1.0F, 16.0F));
    ramp.transform().setRotation(eulerDegrees(Vec3(0.0F, 63.2F, 0.0F)) * eulerDegrees(Vec3(-10.0F, 0.0F, 0.0F)));
}

Sample sample(const Rig& car) {
    const Vec3 p = car.root.transform().position();
    return {p.x, p.y, p.z, headingDegrees(car.root), car.controller.forwardSpeed()};
}

std::string row(const Sample& s) {
    char text[120];
    std::snprintf(text, sizeof text, "    {%.2fF, %.2fF, %.2fF, %.1fF, %.2fF},\n", s.x, s.y, s.z, s.heading, s.speed);
    return text;
}

// The drive: what is held, for how long.
std::vector<Sample> drive() {
    PhysicsEngine fx;
    town(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);  // settles on its wheels
    std::vector<Sample> path;
    auto hold = [&](std::initializer_list<Control> controls, float seconds) {
        for (Control c : controls) fx.input().setKey(c, true);
        const int steps = static_cast<int>(seconds / PhysicsEngine::kStep + 0.5F);
        for (int i = 0; i < steps; ++i) {
            if (i % 25 == 0) path.push_back(sample(car));
            fx.step();
        }
        for (Control c : controls) fx.input().setKey(c, false);
    };
    hold({Control::Gas}, 3.0F);    // down the street, over the kerb
    hold({Control::Right}, 2.0F);  // round the corner
    hold({Control::Gas}, 2.5F);    // up the ramp and off its end
    hold({Control::Brake}, 1.5F);
    path.push_back(sample(car));
    return path;
}

TEST(ScriptedDrive, KeepsToTheRecordedPath) {
    const std::vector<Sample> path = drive();
    std::string table;
    for (const Sample& s : path) table += row(s);
    ASSERT_EQ(path.size(), std::size(kRecorded)) << table;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Sample& got = path[i];
        const Sample& want = kRecorded[i];
        const float t = 0.5F * static_cast<float>(i);
        EXPECT_LT(std::hypot(got.x - want.x, got.z - want.z), kPositionTolerance) << "at " << t << " s";
        EXPECT_NEAR(got.y, want.y, kHeightTolerance) << "at " << t << " s";
        EXPECT_NEAR(got.heading, want.heading, kHeadingTolerance) << "at " << t << " s";
        EXPECT_NEAR(got.speed, want.speed, kSpeedTolerance) << "at " << t << " s";
    }
    if (HasFailure()) std::printf("the drive's path now:\n%s", table.c_str());
}

}  // namespace
}  // namespace wh::test
