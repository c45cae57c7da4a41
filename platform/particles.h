#pragma once
// Particles for water spray, smoke, sparks and pickups: small camera-facing
// puffs that leave their object, fly, fade and die. The window draws them as
// GPU billboards; headless runs keep only their count. They draw from a
// random sequence of their own, so an effect never changes what the game's
// random numbers give.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

class Particles final : public Component {
public:
    static constexpr const char* kTypeName = "Particles";
    float rate = 20.0F;     // new particles a second while active
    int burst = 0;          // particles at once when it starts
    float lifetime = 1.0F;  // seconds
    float speed = 2.0F;     // metres a second, along the object's up
    float spread = 0.3F;    // 0: a straight jet, 1: every way
    float gravity = 0.0F;   // metres a second squared, down
    float size = 0.3F;      // metres across at birth
    float endSize = 0.6F;   // at death
    Color color{1.0F, 1.0F, 1.0F, 0.8F};
    Color endColor{1.0F, 1.0F, 1.0F, 0.0F};
    bool glow = false;  // adds light (sparks) instead of covering (smoke)

    template <class V>
    void fields(V& v) {
        v("rate", rate);
        v("burst", burst);
        v("lifetime", lifetime);
        v("speed", speed);
        v("spread", spread);
        v("gravity", gravity);
        v("size", size);
        v("endSize", endSize);
        v("color", color);
        v("endColor", endColor);
        v("glow", glow);
    }

    struct Particle {
        Vec3 position{0.0F};
        Vec3 velocity{0.0F};
        float age = 0.0F;
    };
    // The living particles, in world space.
    const std::vector<Particle>& particles() const { return particles_; }

    void activated() override;
    void update() override;
    // A puff of this many at once, from where the object stands now.
    void emitNow(int count);
    // One particle from a place of the world with a velocity of its own, turned
    // at random within a cone as wide as spread (0..1); for a stream or a
    // splash that its owner aims (the hose's water).
    void launch(const Vec3& position, const Vec3& velocity, float spread);
    // Particles that fall below this height die there (water meeting the ground).
    void setFloor(float height) { floor_ = height; }

private:
    void emit();
    float unit();  // uniform in [0, 1)
    // A unit direction within a cone as wide as cone about up turned by turnUp.
    Vec3 within(const Quat& turnUp, float cone);

    std::vector<Particle> particles_;
    float owed_ = 0.0F;  // particles due but not yet emitted
    float floor_ = std::numeric_limits<float>::lowest();
    std::uint32_t seed_ = 0x9E3779B9U;
};

}  // namespace wh
