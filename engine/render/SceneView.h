#pragma once
// The 3D view of one frame as the renderer's own plain data: the camera, the
// shapes, models and particles in world space, and the labels that float on
// scene objects. Nothing here points into the scene.

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/math.h"

#include <glm/mat4x4.hpp>

namespace wh {

struct ModelData;

// One shape to draw: a unit mesh of its form placed by model.
struct DrawShape {
    ShapeForm form = ShapeForm::Box;
    glm::mat4 model{1.0F};
    Color color;
};

// One placed model; the model data outlives the frame (the renderer keeps
// its upload by this pointer).
struct DrawModel {
    const ModelData* model = nullptr;
    glm::mat4 world{1.0F};
    bool hasPaint = false;
    Color paint;                          // for the materials marked as paint
    float brake = 0.0F;                   // glow of the brake-light materials, 0..1
    Color ghost{1.0F, 1.0F, 1.0F, 0.0F};  // a ghost's colour: with alpha above 0 every part takes it
};

// One camera-facing particle.
struct DrawParticle {
    Vec3 position{0.0F};
    float size = 0.3F;  // metres across
    Color color;
    bool glow = false;  // adds light instead of covering
};

// A label in the 3D world, drawn over the view at the screen point of its object.
struct WorldLabel {
    Vec3 position{0.0F};
    std::string text;
    float fontPixels = 24.0F;
    Color color;
};

struct SceneView {
    bool hasCamera = false;
    Vec3 cameraPosition{0.0F};
    Quat cameraRotation = identityRotation();
    float fieldOfView = 60.0F;
    Color background{0.12F, 0.14F, 0.18F, 1.0F};
    int qualityLevel = 4;  // the engine's quality level
    std::vector<DrawShape> shapes;
    std::vector<DrawModel> models;
    std::vector<DrawParticle> particles;
    std::vector<WorldLabel> labels;
};

}  // namespace wh
