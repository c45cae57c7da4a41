#pragma once
// A model as plain data on the CPU: what the model loader makes from a glTF
// file and the renderer uploads once. Nothing here calls GL.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

#include <glm/mat4x4.hpp>

namespace wh {

struct MeshVertex {
    Vec3 position{0.0F};
    Vec3 normal{0.0F, 1.0F, 0.0F};
    Vec2 uv{0.0F};
};

// Pixels of one texture, RGBA8, rows from the top.
struct MeshTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// What a surface is to the game, as the art scripts write it into the
// material's extras ("role": "paint", "brake", "glass", "marking").
enum class MaterialRole { None, Paint, Brake, Glass, Marking };

struct MeshMaterial {
    std::string name;
    Color baseColor{1.0F, 1.0F, 1.0F, 1.0F};
    int texture = -1;  // index into ModelData::textures, or none
    float roughness = 0.6F;
    float metallic = 0.0F;
    Color emissive{0.0F, 0.0F, 0.0F, 1.0F};
    bool transparent = false;  // drawn in the sorted transparent pass
    // Paint takes the vehicle's paint colour, a brake light glows while
    // braking, a marking lies just above another surface.
    MaterialRole role = MaterialRole::None;
};

// Triangles of one material, in the model's own space (node transforms applied).
struct MeshPrimitive {
    std::string node;  // name of the glTF node it came from
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    int material = -1;
    // Of the model's copy with fewer triangles, drawn instead of the rest far
    // away (its node's name ends in ".far", as the art scripts write it).
    bool far = false;
};

struct ModelData {
    std::string file;  // path under content/models/
    std::vector<MeshTexture> textures;
    std::vector<MeshMaterial> materials;
    std::vector<MeshPrimitive> primitives;
    Vec3 boundsMin{0.0F};
    Vec3 boundsMax{0.0F};
    bool hasFarCopy() const {
        for (const auto& p : primitives) {
            if (p.far) return true;
        }
        return false;
    }
    std::size_t triangleCount() const {
        std::size_t n = 0;
        for (const auto& p : primitives) n += p.indices.size() / 3;
        return n;
    }
};

}  // namespace wh
