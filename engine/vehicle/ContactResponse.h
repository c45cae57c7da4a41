#pragma once
// What the world did to a vehicle between two physics steps that its driving
// model did not: a wall, a kerb stone or another body took part of its
// motion. Each step the model notes the velocity it left the body with; the
// next step the difference from what integration alone would give is the
// contact. A hit is reported to the controller (for the sound, the sparks and
// the camera) at most once per cooldown, unless a harder one follows.
//
// A car glances off a wall at a shallow angle, turning along it and keeping
// most of its speed, and bounces back a little from a head-on hit, instead of
// sticking to the wall it pressed into.

#include <optional>

#include "engine/vehicle/DrivingModel.h"

namespace wh {

class ContactResponse {
public:
    static constexpr float kLeastHit = 0.5F;       // metres per second into the thing hit: below this, a touch
    static constexpr float kCooldown = 0.35F;      // seconds between reported hits
    static constexpr float kGlancingKeep = 0.92F;  // of the speed along the wall, at a shallow angle
    static constexpr float kBounce = 0.25F;        // of the speed into the wall, head on

    // A knock as the last step's contacts made it: which way the thing hit
    // pushes back, how fast the vehicle came into it, and its velocity then.
    struct Knock {
        Vec3 normal;
        float into;
        Vec3 was;
    };
    // Before the model: the knock of the last step's contacts, if they took
    // motion away; flat: in the horizontal plane only (a car's wheels carry
    // the vertical).
    std::optional<Knock> sense(const RigidBody& body, float dt, bool flat);
    // After the model: what the velocity will be after integration without contacts.
    void expect(const RigidBody& body, float dt);
    // After a transport or while nobody drives: nothing to compare with.
    void forget();

    // The car's answer to a wall: slide along it or bounce back, and turn its
    // heading along the wall over a moment.
    void glance(RigidBody& body, const Knock& knock);
    // While the car turns along a wall, the yaw rate that does it.
    std::optional<float> turning(float dt);

    // Whether a hit of this size is reported now (and the cooldown restarts).
    bool report(float strength);

private:
    std::optional<Vec3> expected_;
    float sinceReport_ = kCooldown;
    float lastStrength_ = 0.0F;
    float turnLeft_ = 0.0F;  // radians still to turn, about the vertical
    float turnFor_ = 0.0F;
    bool settling_ = false;  // the swing's last step is done; stop it next
};

// The hit as the controller reports it: how hard, where and which way the
// thing hit pushed back.
VehicleHit describeHit(const RigidBody& body, const ContactResponse::Knock& knock);

}  // namespace wh
