#pragma once
// The sounds of a vehicle from what it does, for the vehicle controller on its
// object or above it: the engine note (idle, middle and high loops, blended
// and pitched by the engine speed, which climbs through a car's gears and
// drops at each shift, louder under throttle), tyres that squeal
// as the wheels slide sideways on the ground, a thud scaled by the force of
// each impact, footsteps that follow the pace while the feet touch the
// ground, and the water cannon or hose while its water flows (the WaterSource
// on the water sound's object). Each sound is a SoundSource the content
// names; an unset one is simply not played.

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace wh {

class VehicleSound : public Component {
public:
    static constexpr const char* kTypeName = "VehicleSound";
    // Engine speeds (0 stopped .. 1 flat out) at which the loops were recorded.
    static constexpr float kIdleAt = 0.15F;
    static constexpr float kMidAt = 0.5F;
    static constexpr float kHighAt = 0.85F;

    Handle<SoundSource> engineIdle;
    Handle<SoundSource> engineMid;
    Handle<SoundSource> engineHigh;
    Handle<SoundSource> tyres;
    Handle<SoundSource> footsteps;
    Handle<SoundSource> impact;
    Handle<SoundSource> water;

    template <class V>
    void fields(V& v) {
        v("engineIdle", engineIdle);
        v("engineMid", engineMid);
        v("engineHigh", engineHigh);
        v("tyres", tyres);
        v("footsteps", footsteps);
        v("impact", impact);
        v("water", water);
    }

    void activated() override;
    void update() override;

    // The engine speed the note follows, on its way to the controller's.
    float engineSpeed() const { return engineSpeed_; }

private:
    void playEngine(bool running, float throttle, float dt);
    void playTyres(float sideways);
    void playFootsteps(float speed, float walkSpeed);
    void playWater();
    void checkImpact(Vec3 velocity, Vec3 position, float dt);

    float engineSpeed_ = kIdleAt;
    Vec3 lastVelocity_{0.0F};
    Vec3 lastPosition_{0.0F};
    bool measured_ = false;
    float sinceImpact_ = 0.0F;
};

}  // namespace wh
