// Traffic's looks: the player's own vehicle is the one car in town of its
// model, so it stands out on the way back to it.

#include <string>

#include "game/levels/Traffic.h"
#include "platform/drawing.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace wh {

namespace {
// The painted body's model file of the vehicle whose tree holds o, or empty.
std::string bodyModel(const SceneObject& o) {
    const RigidBody* body = o.findAbove<RigidBody>();
    const SceneObject& root = body != nullptr ? body->object() : o;
    for (const Model* m : root.findAllBelow<Model>(true)) {
        if (m->paint) return m->file;
    }
    return {};
}
}  // namespace

SceneObject* Traffic::spawnLook(Vec3 at, Quat rotation, const SceneObject* player) {
    const std::string own = player != nullptr ? bodyModel(*player) : std::string();
    for (std::size_t tries = 0; tries < Cars.size(); ++tries) {
        SceneObject* o =
            runtime().scenes().spawn(Cars[(cars_.size() + skipped_) % Cars.size()], at, rotation, &object());
        if (o == nullptr || own.empty() || bodyModel(*o) != own) return o;
        runtime().scenes().destroy(*o);
        ++skipped_;  // that look is the player's: the rotation passes it by from now on
    }
    return nullptr;
}

}  // namespace wh
