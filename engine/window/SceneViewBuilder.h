#pragma once
// The 3D half of a frame, object by object as the tree walk reaches them:
// shapes, models (painted, with brake lights), particles, ghosts, the first
// camera and the labels floating on scene objects; then the camera moved to
// frame what it fits.
//
// - a Model draws its file in place of the object's shapes; its paint material
//   recolours the parts whose role is paint, and brake lights light while the
//   vehicle it belongs to brakes;
// - a GhostModel draws the models under its source once more at its pose, all
//   in its see-through colour, whether the source is switched on or not.

#include "engine/render/SceneView.h"
#include "platform/drawing.h"
#include "platform/ghosts.h"
#include "platform/objects.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace wh {

class ModelShelf;

// The object's placement in its parent's space.
glm::mat4 localMatrix(const Transform& t);

class SceneViewBuilder {
public:
    explicit SceneViewBuilder(const ModelShelf& models) : models_(models) {}

    void begin() { camera_ = nullptr; }
    // The object's own components, placed at world.
    void add(const SceneObject& object, const glm::mat4& world, SceneView& out);
    void addLabel(const Label& label, const glm::mat4& world, float pixels, SceneView& out);
    void finish(SceneView& out);

private:
    void model(const Model& m, const SceneObject& object, const glm::mat4& world, SceneView& out);
    void particles(const Particles& puffs, const glm::mat4& world, SceneView& out);
    void camera(const Camera& cam, const SceneObject& object, SceneView& out);
    void ghost(const GhostModel& g, SceneView& out);
    void ghostParts(const SceneObject& object, const glm::mat4& world, Color color, SceneView& out);
    void frame(const Camera& camera, SceneView& out);
    void gatherBounds(const SceneObject& object, const glm::mat4& world, Vec3& lo, Vec3& hi);

    const ModelShelf& models_;
    const Camera* camera_ = nullptr;  // the one drawn from, this frame
};

}  // namespace wh
