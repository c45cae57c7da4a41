#pragma once
// The maths types shared by the engine and the game.

#define GLM_FORCE_XYZW_ONLY
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace wh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Red, green, blue and alpha as floats in 0..1.
struct Color {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;
    friend bool operator==(const Color&, const Color&) = default;
};

inline Quat identityRotation() { return Quat(1.0F, 0.0F, 0.0F, 0.0F); }

// Euler angles in degrees (pitch about x, yaw about y, roll about z).
inline Quat eulerDegrees(Vec3 degrees) { return Quat(glm::radians(degrees)); }

}  // namespace wh
