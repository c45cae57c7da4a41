#pragma once
// What the window draws: models and low-poly shapes on scene objects, and the
// camera that looks at them. Headless runs ignore them.

#include <cstdint>
#include <span>
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

class VehicleController;

enum class ShapeForm { Box, Cylinder, Wedge, Sphere, Cone };
inline std::span<const char* const> enumNames(ShapeForm) {
    static constexpr const char* kNames[] = {"Box", "Cylinder", "Wedge", "Sphere", "Cone"};
    return kNames;
}

// One drawn part of its object, centred at offset in the object's space. A
// material, when set, gives the colour (shared by every part that names it).
class Shape : public Component {
public:
    static constexpr const char* kTypeName = "Shape";
    ShapeForm form = ShapeForm::Box;
    Vec3 size{1.0F};
    Vec3 offset{0.0F};
    Color color{0.8F, 0.8F, 0.8F, 1.0F};
    MaterialRef material;

    template <class V>
    void fields(V& v) {
        v("form", form);
        v("size", size);
        v("offset", offset);
        v("color", color);
        v("material", material);
    }
    Color drawnColor() const { return material ? material->color : color; }
};

// A model file under content/models drawn on its object in place of shapes.
// Its "Paint" material takes the colour of paint when that is set; colliders
// stay separate and simple.
class Model final : public Component {
public:
    static constexpr const char* kTypeName = "Model";
    std::string file;
    MaterialRef paint;

    template <class V>
    void fields(V& v) {
        v("file", file);
        v("paint", paint);
    }
};

enum class MotionKind { Wheel, SteeredWheel, Propeller, Limb, Spin, Flicker, Body };
inline std::span<const char* const> enumNames(MotionKind) {
    static constexpr const char* kNames[] = {"Wheel", "SteeredWheel", "Propeller", "Limb", "Spin", "Flicker", "Body"};
    return kNames;
}

// Moves a drawn part with the vehicle or character it belongs to: a wheel
// rolls with the speed (and a steered one turns with the steering), a
// propeller spins with the throttle, a limb swings with the walking pace, a
// car body sways on its springs (dips braking, squats accelerating, leans
// out of turns, bounces over bumps), a pickup spins and a flame flickers on
// its own. amount is the steering lock or the swing in degrees, a pickup's
// turn in degrees a second, a body's lean in degrees at one g, or a flame's
// stretch in percent; phase offsets a limb or a flame.
class PartMotion : public Component {
public:
    static constexpr const char* kTypeName = "PartMotion";
    MotionKind kind = MotionKind::Wheel;
    float radius = 0.35F;  // wheel radius, metres; a body sways about the axles' height
    float amount = 30.0F;
    float phase = 0.0F;  // degrees

    template <class V>
    void fields(V& v) {
        v("kind", kind);
        v("radius", radius);
        v("amount", amount);
        v("phase", phase);
    }
    void firstFrame() override;
    void update() override;

private:
    struct Spring {
        float value = 0.0F;
        float rate = 0.0F;
        void follow(float target, float dt);
    };
    void flicker(float dt);
    void sway(const VehicleController& v, float dt);

    Quat rest_ = identityRotation();
    Vec3 restPosition_{0.0F};
    Vec3 restScale_{1.0F};
    float turn_ = 0.0F;   // radians rolled, spun or walked; a flame's seconds
    float steer_ = 0.0F;  // smoothed steering, -1 .. 1
    // A body's sway: pitch and roll in radians, lift in metres, and what it
    // last saw of the car, to tell acceleration and bumps.
    Spring pitch_, roll_, lift_;
    float lastSpeed_ = 0.0F;
    float lastClimb_ = 0.0F;
    bool seen_ = false;
    // The controller that carries this part, looked up again only after the tree changed.
    const VehicleController* controller_ = nullptr;
    std::uint64_t controllerGeneration_ = 0;
};

// The camera the window draws from: the active one first in hierarchy order.
// With fit set, the view keeps the models under fit framed whatever their
// size: it draws from as far again from their middle as they are larger than
// fitRadius, the bounding radius its poses were set for (the showroom's
// camera, for a small car or a fire truck alike). The scene is not moved.
class Camera final : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    float fieldOfView = 60.0F;  // degrees, vertical
    Color background{0.55F, 0.75F, 0.95F, 1.0F};
    Handle<SceneObject> fit;
    float fitRadius = 0.0F;  // metres

    template <class V>
    void fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("background", background);
        v("fit", fit);
        v("fitRadius", fitRadius);
    }
};

}  // namespace wh
