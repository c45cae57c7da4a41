#pragma once
// A water source for the game's content (the fire truck's cannon, the
// on-foot hose): while its control is held it throws small bodies tagged
// "Water" forward in an arc; each removes itself after a short time.
//
// It is held when its control (an on-screen button, key or gamepad button,
// see InputLayer, or the autopilot) is down, and only while the vehicle it
// belongs to, if any, is the one being driven.
//
// What the player sees is spray: with a Particles component on the same
// object (its rate 0), a stream of particles leaves along the drops' arc and
// each drop that lands throws up a splash there. The particles only draw: the
// drops alone fill water targets, so the stream never changes the game.

#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

namespace wh {

class WaterSource final : public Component {
public:
    static constexpr const char* kTypeName = "WaterSource";
    static constexpr const char* kDropTag = "Water";

    Control control = Control::Water;
    TemplateRef drop;         // one drop; empty: a small ball made here
    float speed = 14.0F;      // metres per second as it leaves
    float elevation = 15.0F;  // degrees above the object's forward axis
    float rate = 20.0F;       // drops per second
    float lifetime = 1.2F;    // seconds
    float dropRadius = 0.15F;
    bool alwaysOn = false;  // flows without its control (fountains, tests)

    template <class V>
    void fields(V& v) {
        v("control", control);
        v("drop", drop);
        v("speed", speed);
        v("elevation", elevation);
        v("rate", rate);
        v("lifetime", lifetime);
        v("dropRadius", dropRadius);
        v("alwaysOn", alwaysOn);
    }
    static void operations(OperationList<WaterSource>& op);
    void setAlwaysOn(bool on) { alwaysOn = on; }

    void physicsStep() override;

    bool flowing() const { return flowing_; }
    int emitted() const { return emitted_; }

private:
    struct Drop {
        Handle<RigidBody> body;
        float lastRise = 0.0F;  // its upward speed at the step before
    };
    bool held();
    void emit(int index);
    void spray(const Vec3& at, const Vec3& velocity);
    void splashLanded();

    float due_ = 0.0F;
    int emitted_ = 0;
    bool flowing_ = false;
    bool badTemplate_ = false;
    std::vector<Drop> drops_;  // in flight, not yet landed
};

}  // namespace wh
