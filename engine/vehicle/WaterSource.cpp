#include "engine/vehicle/WaterSource.h"

#include <array>
#include <cmath>

#include "platform/log.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr int kMaxDropsPerStep = 8;
constexpr float kDropMass = 0.05F;
constexpr float kNozzle = 0.3F;  // drops start this far ahead of the object
constexpr int kSprayPerStep = 4;
constexpr float kSprayCone = 0.004F;  // how far the stream's particles stray from the aim
constexpr float kLandingKick = 2.0F;  // m/s of upward speed gained in one step: the drop hit something
constexpr int kSplashParticles = 10;
constexpr float kSplashSpeed = 2.2F;
constexpr float kSplashCone = 0.35F;
constexpr float kFirstFloor = 3.0F;  // below the nozzle, until a drop has landed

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
    splashLanded();
    const bool was = flowing_;
    flowing_ = held();
    if (!flowing_ || rate <= 0.0F) {
        due_ = 0.0F;
        return;
    }
    if (!was) {
        if (Particles* p = object().find<Particles>()) p->setFloor(transform().position().y - kFirstFloor);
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
    const Transform& t = transform();
    const float up = glm::radians(elevation);
    const Vec3 dir = t.forward() * std::cos(up) + t.up() * std::sin(up);
    Vec3 carried(0.0F);
    if (const RigidBody* owner = object().findAbove<RigidBody>()) carried = owner->velocity();
    spray(t.position() + dir * kNozzle, dir * speed + carried);
}

void WaterSource::spray(const Vec3& at, const Vec3& velocity) {
    Particles* p = object().find<Particles>();
    if (p == nullptr) return;
    for (int i = 0; i < kSprayPerStep; ++i) p->launch(at, velocity, kSprayCone);
}

// A drop whose upward speed jumps has hit the ground or a wall: a splash
// there, and the stream's particles end at that height from now on.
void WaterSource::splashLanded() {
    Particles* p = object().find<Particles>();
    std::erase_if(drops_, [&](Drop& d) {
        const RigidBody* body = d.body.get();
        if (body == nullptr) return true;
        const float rise = body->velocity().y;
        const bool landed = rise - d.lastRise > kLandingKick;
        d.lastRise = rise;
        if (!landed || p == nullptr) return landed;
        const Vec3 at = body->object().transform().position();
        p->setFloor(at.y);
        for (int i = 0; i < kSplashParticles; ++i) p->launch(at, Vec3{0.0F, kSplashSpeed, 0.0F}, kSplashCone);
        return true;
    });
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
    drops_.push_back({rb->handle<RigidBody>(), rb->velocity().y});
}

}  // namespace wh
