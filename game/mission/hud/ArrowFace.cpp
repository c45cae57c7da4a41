/*
 * Each frame places the card in the camera's view, then turns it to the heading of the arrow
 * above. It relies on the chain camera, arrow, card and does nothing if either parent is missing.
 * Heights are handled as slopes, height divided by depth, so a vehicle corner and the card can be
 * compared at different distances. The driven vehicle and its colliders are remembered between
 * frames to avoid repeated searches.
 */
#include "game/mission/hud/ArrowFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/mission/player/DrivenVehicle.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr float kGap = 0.05F;  // kept between card and vehicle, as a slope of the view

Vec3 flat(Vec3 v) {
    v.y = 0.0F;
    return v;
}

}  // namespace

void ArrowFace::afterUpdate() {
    SceneObject* arrow = object().parent();
    SceneObject* camera = arrow != nullptr ? arrow->parent() : nullptr;
    if (camera == nullptr) return;
    place(camera->transform(), arrow->transform());
    turn(camera->transform());
}

void ArrowFace::place(const Transform& view, const Transform& arrow) {
    const Vec3 authored = arrow.localPosition();
    // At least 1, so an arrow authored close to the camera or behind it cannot give a zero or
    // negative divisor.
    const float depth = std::max(authored.z, 1.0F);
    float slope = authored.y / depth;
    VehicleController* vehicle = driven_.get();
    if (vehicle == nullptr || !isDriven(*vehicle)) {
        vehicle = drivenVehicle(runtime().scenes());
        driven_ = vehicle != nullptr ? vehicle->handle<VehicleController>() : Handle<VehicleController>();
    }
    // With y 1.5 and depth 5 the authored slope is 0.3. If the vehicle reaches 0.2 and reach is 1,
    // clearing it needs 0.2 + 0.2 + 0.05 = 0.45, so the card rises to 2.25 above the view axis.
    if (vehicle != nullptr) slope = std::max(slope, topSlope(*vehicle, view) + reach / depth + kGap);
    transform().setPosition(view.position() + view.forward() * depth + view.up() * (slope * depth) +
                            view.right() * authored.x);
}

float ArrowFace::topSlope(const VehicleController& vehicle, const Transform& view) {
    const SceneObject* body = &vehicle.object();
    // Colliders may sit beside the controller under the same rigid body, so the search starts from
    // that body when there is one.
    if (const auto* rb = body->findAbove<RigidBody>()) body = &rb->object();
    const std::uint64_t generation = runtime().scenes().generation();
    // The generation is compared as well as the pointer, since a new scene could place another
    // object at the same address.
    if (body != collidersOf_ || generation != collidersGeneration_) {
        colliders_.clear();
        for (Collider* c : body->findAllBelow<Collider>(false)) colliders_.push_back(c->handle<Collider>());
        collidersOf_ = body;
        collidersGeneration_ = generation;
    }
    const Vec3 eye = view.position();
    const Vec3 forward = view.forward();
    const Vec3 up = view.up();
    // Low enough that with no corner in view the authored slope wins in place().
    float top = -1e9F;
    for (const Handle<Collider>& h : colliders_) {
        const Collider* c = h.get();
        if (c == nullptr || c->isTrigger()) continue;
        const Vec3 half =
            c->shape() == ShapeKind::Box ? c->size() * 0.5F : Vec3(c->radius(), c->height() * 0.5F, c->radius());
        const Vec3 center = c->center();
        const Transform& placed = c->transform();
        // The three bits of corner pick the sign on x, y and z, which gives all eight corners.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local = center + Vec3((corner & 1) != 0 ? half.x : -half.x, (corner & 2) != 0 ? half.y : -half.y,
                                             (corner & 4) != 0 ? half.z : -half.z);
            const Vec3 q = placed.transformPoint(local) - eye;
            const float depth = glm::dot(q, forward);
            // Corners behind the eye would flip the sign of the slope, and very near ones would
            // make it enormous.
            if (depth > 0.1F) top = std::max(top, glm::dot(q, up) / depth);
        }
    }
    return top;
}

void ArrowFace::turn(const Transform& view) {
    const Vec3 heading = flat(object().parent()->transform().forward());
    Vec3 ahead = flat(view.forward());
    // Straight up or down there is no heading to show: keep the last one.
    if (glm::length(heading) < 1e-4F || glm::length(ahead) < 1e-4F) return;
    ahead = glm::normalize(ahead);
    const Vec3 right = glm::cross(kWorldUp, ahead);
    const Vec3 h = glm::normalize(heading);
    const float a = tilt * std::numbers::pi_v<float> / 180.0F;
    const Vec3 into = ahead * std::cos(a) + kWorldUp * std::sin(a);  // "ahead" on the card
    // The sideways part of the heading is kept and the ahead part is laid along the tilted card. A
    // target straight behind gives -into, which points down the card.
    const Vec3 along = glm::normalize(right * glm::dot(h, right) + into * glm::dot(h, ahead));
    const Vec3 facing = glm::cross(into, right);  // towards the camera and up
    transform().setRotation(glm::quatLookAtLH(along, facing));
}

}  // namespace wh
