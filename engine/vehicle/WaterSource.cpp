#include "engine/vehicle/WaterSource.h"

#include <array>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr int kMaxDropsPerStep = 8;
constexpr float kDropMass = 0.05F;
constexpr float kNozzle = 0.3F;  // drops start this far ahead of the object

// A fixed fan of small aim offsets (degrees across, up): the stream looks
// spread without drawing on the game's random numbers.
constexpr std::array<Vec2, 5> kFan = {Vec2(0.0F, 0.0F), Vec2(1.5F, 0.8F), Vec2(-1.5F, -0.6F), Vec2(0.8F, -1.2F),
                                      Vec2(-0.8F, 1.2F)};

void tagTree(SceneObject& o) {
    o.setTag(WaterSource::kDropTag);
    for (std::size_t i = 0; i < o.childCount(); ++i) tagTree(*o.child(i));
}
}  // namespace

void WaterSource::operations(OperationList<WaterSource>& op) { op("setAlwaysOn", &WaterSource::setAlwaysOn); }

bool WaterSource::held() {
    if (alwaysOn) return true;
    // A cannon on a parked truck stays dry while the player walks with the hose.
    if (const VehicleController* owner = object().findAbove<VehicleController>()) {
        if (!owner->enabled) return false;
    }
    return runtime().vehicles().held(control);
}

void WaterSource::physicsStep() {
    flowing_ = held();
    if (!flowing_ || rate <= 0.0F) {
        due_ = 0.0F;
        return;
    }
    // The first drop leaves at once; then one every 1 / rate seconds.
    if (due_ <= 0.0F) due_ = 1.0F;
    int n = 0;
    while (due_ >= 1.0F && n < kMaxDropsPerStep) {
        emit(emitted_++);
        due_ -= 1.0F;
        ++n;
    }
    due_ += rate * runtime().time().stepSeconds();
}

void WaterSource::emit(int index) {
    const Transform& t = transform();
    const Vec2 fan = kFan[static_cast<std::size_t>(index) % kFan.size()];
    const float up = glm::radians(elevation + fan.y);
    const float across = glm::radians(fan.x);
    Vec3 dir = t.forward() * std::cos(up) + t.up() * std::sin(up);
    dir = glm::normalize(dir + t.right() * std::tan(across));
    const Vec3 at = t.position() + dir * kNozzle;
    Vec3 carried(0.0F);
    if (const RigidBody* owner = object().findAbove<RigidBody>()) carried = owner->velocity();

    SceneService& scenes = runtime().scenes();
    SceneObject* d = nullptr;
    if (!drop.empty() && !badTemplate_) {
        d = scenes.spawn(drop, at, t.rotation());
        if (d == nullptr) {
            badTemplate_ = true;  // said once by spawn; the built drop takes over
            logError(object().path() + ": WaterSource.drop \"" + drop.name + "\" cannot be spawned; using plain drops");
        }
    }
    if (d == nullptr) {
        d = &scenes.createObject("Water");
        d->transform().setPosition(at);
        auto& c = d->addComponent<Collider>();
        c.setShape(ShapeKind::Sphere);
        c.setRadius(dropRadius);
        auto& rb = d->addComponent<RigidBody>();
        rb.mass = kDropMass;
        rb.linearDrag = 0.1F;
    }
    tagTree(*d);
    RigidBody* rb = d->find<RigidBody>();
    if (rb == nullptr) {
        rb = &d->addComponent<RigidBody>();
        rb->mass = kDropMass;
    }
    if (d->findAllBelow<Collider>(true).empty()) {
        auto& c = d->addComponent<Collider>();
        c.setShape(ShapeKind::Sphere);
        c.setRadius(dropRadius);
    }
    rb->bodyState().ignoreBodies = true;
    rb->bodyState().friction = 0.3F;
    rb->setVelocity(dir * speed + carried);
    scenes.destroy(*d, lifetime);
}

}  // namespace wh
