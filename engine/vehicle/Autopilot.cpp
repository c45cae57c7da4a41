#include "engine/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/ActiveVehicle.h"
#include "engine/vehicle/AircraftModel.h"
#include "engine/vehicle/WalkerModel.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr float kPi = 3.14159265F;
constexpr float kStuckSpeed = 0.7F;
constexpr float kStuckAfter = 1.0F;
constexpr float kBackFor = 1.2F;
constexpr float kStopDecel = 3.0F;  // planned braking toward the target
constexpr float kGlide = 0.12F;     // aircraft: the slope flown down to land

Vec3 flat(Vec3 v) { return {v.x, 0.0F, v.z}; }

Vec3 flatDirection(Vec3 v, Vec3 fallback) {
    v = flat(v);
    const float len = glm::length(v);
    return len > 1e-4F ? v / len : fallback;
}

// Positive when dir lies to the right of forward (the way steering turns).
float signedAngle(Vec3 forward, Vec3 dir) {
    return std::atan2(glm::dot(glm::cross(forward, dir), kWorldUp), glm::dot(forward, dir));
}

Vec3 turned(Vec3 dir, float radians) { return glm::angleAxis(radians, kWorldUp) * dir; }

bool within(const SceneObject* o, const SceneObject* root) {
    for (; o != nullptr; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

// A body that can move, hit by a ray: traffic, another vehicle. Buildings
// and props carry no body; water drops meet no bodies and are none.
RigidBody* roadUser(const RayHit& hit, const RigidBody* self) {
    if (hit.collider == nullptr) return nullptr;
    const SceneObject& o = hit.collider->object();
    RigidBody* body = o.find<RigidBody>();
    if (body == nullptr) body = o.findAbove<RigidBody>();
    if (body == nullptr || body == self || body->bodyState().ignoreBodies) return nullptr;
    return body;
}

constexpr float kKeepGap = 4.0F;          // metres left to the road user ahead when stopped behind it
constexpr float kFollowRate = 0.6F;       // per second: closing the gap to the one ahead
constexpr float kPatience = 3.0F;         // seconds waited close behind a slow one before going round
constexpr float kOvertakeFor = 5.0F;      // seconds of going round, once started
constexpr float kLaneWidth = 3.5F;        // to the other lane, on the left
constexpr float kOtherLaneClear = 60.0F;  // metres of the other lane that must be empty
}  // namespace

void Autopilot::operations(OperationList<Autopilot>& op) {
    op("setEnabled", &Autopilot::setEnabled);
    op("setTarget", &Autopilot::setTarget);
    op("setTargetName", &Autopilot::setTargetName);
    op("setTargetTag", &Autopilot::setTargetTag);
    op("setSpeed", &Autopilot::setSpeed);
    op("setArriveDistance", &Autopilot::setArriveDistance);
    op("setWaterDistance", &Autopilot::setWaterDistance);
    op("setLandAtTarget", &Autopilot::setLandAtTarget);
    op("addWaypoint", &Autopilot::addWaypoint);
    op("clearWaypoints", &Autopilot::clearWaypoints);
}

void Autopilot::setTarget(SceneObject* object) {
    target = object != nullptr ? object->handle() : Handle<SceneObject>();
    arrived_ = false;
}
void Autopilot::setTargetName(std::string name) {
    targetName = std::move(name);
    arrived_ = false;
}
void Autopilot::setTargetTag(std::string tag) {
    targetTag = std::move(tag);
    arrived_ = false;
}
void Autopilot::addWaypoint(SceneObject* object) {
    if (object != nullptr) waypoints.push_back(object->handle());
}
void Autopilot::clearWaypoints() {
    waypoints.clear();
    nextWaypoint_ = 0;
    route.clear();
    nextRoutePoint_ = 0;
}
void Autopilot::setRoute(std::vector<Vec3> points) {
    route = std::move(points);
    nextRoutePoint_ = 0;
    arrived_ = false;
}

void Autopilot::activated() { runtime().vehicles().addController(*this); }

void Autopilot::deactivated() {
    setWater(false);
    runtime().vehicles().removeController(*this);
}

void Autopilot::setWater(bool on) {
    if (on == holdingWater_) return;
    holdingWater_ = on;
    runtime().vehicles().holdByController(Control::Water, on);
}

SceneObject* Autopilot::currentTarget() {
    if (SceneObject* t = target.get()) return t->live() && !t->destroying() ? t : nullptr;
    SceneService& scenes = runtime().scenes();
    if (!targetName.empty()) {
        if (SceneObject* t = scenes.find(targetName)) return t;
    }
    if (!targetTag.empty()) return scenes.firstTagged(targetTag);
    return nullptr;
}

void Autopilot::physicsStep() {
    // The water follows the distance from the driven vehicle to the target.
    bool water = false;
    if (enabled && waterDistance > 0.0F) {
        SceneObject* t = currentTarget();
        VehicleController* vc = driving_.get();
        if (vc == nullptr || !drivesNow(*vc)) vc = findActiveVehicle(runtime().scenes());
        if (t != nullptr && vc != nullptr) {
            water = glm::length(t->transform().position() - vc->transform().position()) <= waterDistance;
        }
    }
    setWater(water);
}

bool Autopilot::goal(const Vec3& from, Goal& out) {
    while (nextRoutePoint_ < route.size()) {
        if (glm::length(flat(route[nextRoutePoint_] - from)) <= waypointRadius) {
            ++nextRoutePoint_;
            continue;
        }
        out = {route[nextRoutePoint_], false, nullptr};
        return true;
    }
    while (nextWaypoint_ < waypoints.size()) {
        SceneObject* w = waypoints[nextWaypoint_].get();
        if (w == nullptr || glm::length(flat(w->transform().position() - from)) <= waypointRadius) {
            ++nextWaypoint_;
            continue;
        }
        out = {w->transform().position(), false, w};
        return true;
    }
    SceneObject* t = currentTarget();
    if (t == nullptr) return false;
    out = {t->transform().position(), true, t};
    return true;
}

DriveInput Autopilot::driveInput(VehicleController& vc) {
    if (driving_.get() != &vc) {
        // A new vehicle (the player got in or out): start its approach afresh.
        driving_ = vc.handle<VehicleController>();
        stuckFor_ = 0.0F;
        backingFor_ = 0.0F;
        lead_.reset();
        overtaking_ = false;
    }
    RigidBody* rb = vc.object().find<RigidBody>();
    if (rb == nullptr) rb = vc.object().findAbove<RigidBody>();
    DriveInput in;
    in.brake = true;
    Goal g;
    if (rb == nullptr || !goal(rb->transform().position(), g)) {
        arrived_ = false;
        return in;
    }
    switch (vc.kind) {
        case VehicleKind::Aircraft:
            return fly(vc, *rb, g);
        case VehicleKind::OnFoot:
            return drive(vc, *rb, g, true);
        default:
            return drive(vc, *rb, g, false);
    }
}

float Autopilot::clearance(const Sight& s, Vec3 dir, float look) const {
    const Vec3 side = glm::cross(kWorldUp, dir) * s.halfWidth;
    float best = look;
    for (const Vec3& offset : {side, -side}) {
        const Vec3 from = s.eye + offset;
        auto hit = s.world->raycast(from, from + dir * look, s.self);
        if (!hit) continue;
        if (hit->normal.y > 0.7F) continue;  // a ramp to drive up, not a wall
        if (hit->collider != nullptr && within(&hit->collider->object(), s.goal)) continue;
        if (!s.seesRoadUsers && roadUser(*hit, s.self) != nullptr) continue;
        best = std::min(best, hit->distance);
    }
    return best;
}

std::optional<Autopilot::Lead> Autopilot::followLead(const Sight& s, Vec3 fwd, float look, float want) {
    const float dt = runtime().time().stepSeconds();
    const Vec3 side = glm::cross(kWorldUp, fwd) * (0.8F * s.halfWidth);
    RigidBody* nearest = nullptr;
    float distance = look;
    for (const Vec3& offset : {Vec3(0.0F), side, -side}) {
        const Vec3 from = s.eye + offset;
        auto hit = s.world->raycast(from, from + fwd * look, s.self);
        if (!hit || hit->distance >= distance || hit->collider == nullptr) continue;
        if (within(&hit->collider->object(), s.goal)) continue;
        if (RigidBody* body = roadUser(*hit, s.self)) {
            nearest = body;
            distance = hit->distance;
        }
    }
    if (nearest == nullptr) {
        lead_.reset();
        leadSlowFor_ = 0.0F;
        return std::nullopt;
    }
    SceneObject& o = nearest->object();
    const Vec3 at = o.transform().position();
    if (lead_.get() == &o && dt > 0.0F) {
        // Traffic is moved by hand, not by its velocity: measure it.
        const float measured = glm::dot(at - leadSeenAt_, fwd) / dt;
        leadSpeed_ += (measured - leadSpeed_) * 0.3F;
    } else {
        lead_ = o.handle();
        leadSpeed_ = glm::dot(nearest->velocity(), fwd);
        leadSlowFor_ = 0.0F;
    }
    leadSeenAt_ = at;
    if (leadSpeed_ >= want - 3.0F) leadSlowFor_ = 0.0F;
    return Lead{distance, leadSpeed_};
}

bool Autopilot::otherLaneClear(const Sight& s, Vec3 fwd) const {
    const Vec3 left = -glm::cross(kWorldUp, fwd);
    if (s.world->raycast(s.eye, s.eye + left * kLaneWidth, s.self)) return false;  // no lane there
    const Vec3 from = s.eye + left * kLaneWidth;
    return !s.world->raycast(from, from + fwd * kOtherLaneClear, s.self).has_value();
}

Vec3 Autopilot::chooseHeading(const Sight& s, Vec3 desired, float look, float need) {
    const float dt = runtime().time().stepSeconds();
    if (clearance(s, desired, look) >= need) {
        avoidingFor_ = std::max(0.0F, avoidingFor_ - dt);
        return desired;
    }
    // Going round something: keep to the side already chosen, or the first
    // way past stops and starts on every step. A new obstacle takes the
    // smaller turn.
    const bool keepSide = avoidingFor_ > 0.0F;
    avoidingFor_ = 1.0F;
    Vec3 best = desired;
    float bestClear = -1.0F;
    auto tryTurn = [&](float side, int step) {
        const Vec3 d = turned(desired, side * glm::radians(18.0F * static_cast<float>(step)));
        const float c = clearance(s, d, look);
        if (c > bestClear) {
            bestClear = c;
            best = d;
        }
        return c >= need;
    };
    if (keepSide) {
        for (float side : {avoidSide_, -avoidSide_}) {
            for (int step = 1; step <= 6; ++step) {
                if (tryTurn(side, step)) {
                    avoidSide_ = side;
                    return best;
                }
            }
        }
        return best;
    }
    for (int step = 1; step <= 6; ++step) {
        for (float side : {avoidSide_, -avoidSide_}) {
            if (tryTurn(side, step)) {
                avoidSide_ = side;
                return best;
            }
        }
    }
    return best;
}

DriveInput Autopilot::drive(VehicleController& vc, RigidBody& rb, const Goal& g, bool onFoot) {
    const Transform& t = rb.transform();
    const Vec3 pos = t.position();
    const Vec3 fwd = flatDirection(t.forward(), Vec3(0.0F, 0.0F, 1.0F));
    const Vec3 toGoal = flat(g.position - pos);
    const float dist = glm::length(toGoal);
    const Vec3 desired = dist > 1e-3F ? toGoal / dist : fwd;
    const float vF = glm::dot(rb.velocity(), fwd);
    DriveInput in;

    arrived_ = g.final && dist <= arriveDistance;
    if (arrived_) {
        // Stop, and face the target where the vehicle can turn on the spot.
        in.brake = !onFoot;
        in.steer = onFoot ? std::clamp(signedAngle(fwd, desired) / 0.35F, -1.0F, 1.0F) : 0.0F;
        return in;
    }
    const Ahead ahead = lookAhead(rb, g, pos, fwd, desired, dist, vF, onFoot);
    const bool queueing = ahead.lead.has_value() && !overtaking_;
    const float angle = signedAngle(fwd, ahead.heading);
    if (onFoot) {
        walk(in, vc, angle, dist);
    } else {
        cruise(in, ahead, g, angle, dist, vF, queueing);
    }
    backOutWhenStuck(in, angle, vF, queueing, onFoot);
    return in;
}

Autopilot::Ahead Autopilot::lookAhead(RigidBody& rb, const Goal& g, Vec3 pos, Vec3 fwd, Vec3 desired, float dist,
                                      float vF, bool onFoot) {
    Ahead a{desired, onFoot ? 5.0F : std::clamp(4.0F + std::abs(vF) * 1.2F, 8.0F, 25.0F), std::nullopt, 2.0F};
    const Physics* world = runtime().physics();
    if (world == nullptr) return a;
    float eyeHeight = onFoot ? 1.0F : 0.9F;
    float halfWidth = onFoot ? 0.35F : 0.9F;
    if (auto bounds = world->localBounds(rb)) {
        eyeHeight = bounds->first.y + 0.5F * (bounds->second.y - bounds->first.y);
        halfWidth = 0.5F * (bounds->second.x - bounds->first.x);
        a.halfLength = 0.5F * (bounds->second.z - bounds->first.z);
    }
    Sight s{world, &rb, g.object, pos + kWorldUp * eyeHeight, halfWidth, onFoot || overtaking_};
    if (!onFoot) {
        a.lead = followOrOvertake(s, fwd, vF);
        s.seesRoadUsers = overtaking_;
    }
    a.heading = chooseHeading(s, desired, a.look, std::min(a.look, dist));
    a.look = clearance(s, fwd, a.look);
    return a;
}

std::optional<Autopilot::Lead> Autopilot::followOrOvertake(const Sight& s, Vec3 fwd, float vF) {
    const float dt = runtime().time().stepSeconds();
    overtakeFor_ = std::max(0.0F, overtakeFor_ - dt);
    std::optional<Lead> lead = followLead(s, fwd, std::clamp(10.0F + 2.0F * vF, 15.0F, 35.0F), speed);
    if (!overtaking_ && lead && leadSlowFor_ > kPatience && otherLaneClear(s, fwd)) {
        overtaking_ = true;
        overtakeFor_ = kOvertakeFor;
    }
    if (overtaking_ && overtakeFor_ <= 0.0F && !lead) overtaking_ = false;
    return lead;
}

void Autopilot::walk(DriveInput& in, const VehicleController& vc, float angle, float dist) const {
    const float walking = WalkerModel::kWalkShare * vc.topSpeed;
    in.steer = std::clamp(angle / 0.35F, -1.0F, 1.0F);
    in.throttle = std::abs(angle) > 1.2F ? 0.15F : 1.0F;
    in.run = speed > walking * 1.05F && dist > 3.0F;
}

void Autopilot::cruise(DriveInput& in, const Ahead& ahead, const Goal& g, float angle, float dist, float vF,
                       bool queueing) {
    float want = speed * std::clamp(1.0F - std::abs(angle) / kPi * 1.2F, 0.3F, 1.0F);
    if (g.final) want = std::min(want, std::sqrt(2.0F * kStopDecel * std::max(dist - 0.6F * arriveDistance, 0.0F)));
    want = std::min(want, std::max(2.0F, ahead.look * 0.7F));
    if (queueing) {
        // Behind another road user: match its speed, closing to the gap.
        const float room = ahead.lead->distance - ahead.halfLength - kKeepGap;
        const float leadSpeed = std::max(ahead.lead->speed, 0.0F);
        // Patience runs only once the car has closed up behind it.
        if (room < 2.0F) leadSlowFor_ += runtime().time().stepSeconds();
        want = std::min(want, room <= 0.0F ? 0.0F
                                           : std::min(leadSpeed + room * kFollowRate,
                                                      leadSpeed + std::sqrt(2.0F * kStopDecel * room)));
    }
    in.steer = std::clamp(angle / 0.6F, -1.0F, 1.0F);
    in.throttle = std::clamp((want - vF) * 0.5F, -1.0F, 1.0F);
    if (vF > want + 3.0F) in.throttle = -1.0F;
    if (queueing && want < 0.3F) {
        // Waiting in the queue: stand on the brake.
        in.throttle = 0.0F;
        in.brake = true;
    }
}

void Autopilot::backOutWhenStuck(DriveInput& in, float angle, float vF, bool queueing, bool onFoot) {
    const float dt = runtime().time().stepSeconds();
    // Stuck against something: back out, turning the nose toward the goal.
    if (backingFor_ > 0.0F) {
        backingFor_ -= dt;
        in.throttle = onFoot ? 0.3F : -1.0F;
        in.steer = backingSteer_;
        return;
    }
    // Creeping along in a queue is no being stuck.
    if (!queueing && in.throttle > 0.2F && std::abs(vF) < kStuckSpeed * (onFoot ? 0.4F : 1.0F)) {
        stuckFor_ += dt;
    } else {
        stuckFor_ = 0.0F;
    }
    if (stuckFor_ > kStuckAfter) {
        stuckFor_ = 0.0F;
        backingFor_ = kBackFor;
        const float toward = angle >= 0.0F ? 1.0F : -1.0F;
        // Reversing swings the nose the other way from the wheels.
        backingSteer_ = onFoot ? toward : -toward;
    }
}

DriveInput Autopilot::fly(VehicleController& vc, RigidBody& rb, const Goal& g) {
    const Transform& t = rb.transform();
    Flight f;
    f.pos = t.position();
    f.fwd3 = t.forward();
    const Vec3 fwd = flatDirection(f.fwd3, Vec3(0.0F, 0.0F, 1.0F));
    const Vec3 toGoal = flat(g.position - f.pos);
    f.dist = glm::length(toGoal);
    const Vec3 desired = f.dist > 1e-3F ? toGoal / f.dist : fwd;
    f.vF = glm::dot(rb.velocity(), f.fwd3);
    f.vT = AircraftModel::takeOffSpeed(vc);
    f.top = std::max(vc.topSpeed, 1.0F);
    f.landing = g.final && landAtTarget;
    f.above = heightAboveGround(rb, f.pos);
    f.angle = signedAngle(fwd, desired);
    f.rollout = f.vT * f.vT / (2.0F * 8.0F);  // braking on the wheels
    if (vc.grounded() && f.above < 2.5F) return rollOnGround(f);
    return flyInAir(f, g);
}

float Autopilot::heightAboveGround(const RigidBody& rb, Vec3 pos) const {
    // The ray starts higher up: on its wheels the aircraft's origin can sit
    // at or below the ground's top.
    float above = 1000.0F;
    if (const Physics* world = runtime().physics()) {
        constexpr float kLift = 3.0F;
        if (auto hit = world->raycast(pos + kWorldUp * kLift, pos - kWorldUp * 500.0F, &rb)) {
            above = hit->distance - kLift;
        }
    }
    return above;
}

DriveInput Autopilot::rollOnGround(const Flight& f) {
    DriveInput in;
    goingAround_ = false;
    if (f.landing && f.dist < f.rollout * 3.0F + 150.0F) {
        // Landed: brake, then roll on to the target and stop there.
        arrived_ = f.dist <= std::max(arriveDistance, 3.0F);
        const float want =
            arrived_ ? 0.0F : std::min(10.0F, std::sqrt(2.0F * 4.0F * std::max(f.dist - 0.5F * arriveDistance, 0.0F)));
        in.throttle = std::clamp((want - f.vF) * 0.3F, -1.0F, 1.0F);
        in.brake = arrived_ || f.vF > want + 2.0F;
        in.steer = std::clamp(f.angle / 0.5F, -1.0F, 1.0F);
        return in;
    }
    // Take-off roll: line up while slow, then full power and rotate.
    arrived_ = false;
    in.throttle = 1.0F;
    in.steer = f.vF < f.vT * 0.5F ? std::clamp(f.angle / 0.5F, -1.0F, 1.0F) : 0.0F;
    in.pitch = f.vF > f.vT * 0.9F ? 0.7F : 0.0F;
    return in;
}

DriveInput Autopilot::flyInAir(const Flight& f, const Goal& g) {
    DriveInput in;
    arrived_ = !f.landing && g.final && glm::length(g.position - f.pos) <= arriveDistance;

    // Still in the air over the target: go round, straight out, then come back.
    const float touchdown = f.rollout + 60.0F;  // short of the target, to roll the rest
    if (f.landing && f.dist < 25.0F && f.above > 2.0F) goingAround_ = true;
    if (goingAround_ && f.dist > 600.0F) goingAround_ = false;
    const bool approach = f.landing && !goingAround_;

    const float wantY = heightWanted(f, g, approach, touchdown);
    const bool finalApproach = approach && f.dist < touchdown + 80.0F && f.above < 12.0F;
    float climb = std::clamp((wantY - f.pos.y) * (approach ? 0.06F : 0.03F), -0.3F, 0.35F);
    if (f.vF < 1.1F * f.vT) climb = std::min(climb, 0.05F);  // too slow to climb: gain speed first
    if (!approach && f.above < 8.0F) climb = std::max(climb, 0.12F);
    if (finalApproach && f.above < 3.0F) climb = std::clamp(climb, -0.05F, -0.02F);  // flare, settle on the wheels
    const float pitchAngle = std::asin(std::clamp(f.fwd3.y, -1.0F, 1.0F));
    in.pitch = std::clamp((climb - pitchAngle) * 3.0F, -1.0F, 1.0F);
    in.steer = goingAround_ ? 0.0F : std::clamp(f.angle / 0.7F, -1.0F, 1.0F);

    float want = std::max(speed, f.vT * 1.25F);
    if (approach && f.dist < touchdown + cruiseHeight / kGlide + 150.0F) want = f.vT * 1.15F;
    if (finalApproach) want = f.vT * 1.05F;
    const float hold = (want / f.top) * (want / f.top);  // the throttle that settles at want
    in.throttle = std::clamp(hold + (want - f.vF) * 0.1F, 0.0F, 1.0F);
    if (finalApproach && f.above < 3.0F) in.throttle = 0.0F;
    return in;
}

float Autopilot::heightWanted(const Flight& f, const Goal& g, bool approach, float touchdown) const {
    // Cruise above the goal on the way, come down to it near it; to land,
    // follow a slope that meets the ground a roll-out short of it.
    if (approach) return g.position.y + std::clamp((f.dist - touchdown) * kGlide, 0.0F, cruiseHeight);
    if (f.landing) return f.pos.y - f.above + cruiseHeight;
    const float cruise = std::max(g.position.y, f.pos.y - f.above + cruiseHeight);
    return g.position.y + (cruise - g.position.y) * std::clamp((f.dist - 40.0F) / 120.0F, 0.0F, 1.0F);
}

}  // namespace wh
