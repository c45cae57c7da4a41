#pragma once
// The vehicle physics package: driving models, the vehicle camera, the
// on-screen controls and the global control type.

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class DrivingModel;
class VehicleController;

enum class ControlType { Buttons, SteeringWheel };

// The controls a player holds: on-screen buttons, keys, the gamepad and the
// autopilot all name one of these. "pause" is the button that Escape and the
// gamepad's start button click; "objective" unfolds the folded objective.
enum class Control {
    Gas,
    Brake,
    Left,
    Right,
    Handbrake,
    Horn,
    Enter,
    Water,
    PitchUp,
    PitchDown,
    Run,
    Pause,
    Objective
};
inline constexpr std::size_t kControlCount = 13;
inline std::span<const char* const> enumNames(Control) {
    static constexpr const char* kNames[kControlCount] = {"gas",  "brake", "left",     "right", "handbrake",
                                                          "horn", "enter", "water",    "up",    "down",
                                                          "run",  "pause", "objective"};
    return kNames;
}

enum class VehicleKind { Car, Truck, Aircraft, OnFoot };
inline std::span<const char* const> enumNames(VehicleKind) {
    static constexpr const char* kNames[] = {"Car", "Truck", "Aircraft", "OnFoot"};
    return kNames;
}

// The driving inputs, the same whether they come from on-screen controls,
// the keyboard, a gamepad or the autopilot.
struct DriveInput {
    float throttle = 0.0F;     // -1 reverse .. 1 forward
    float steer = 0.0F;        // -1 left .. 1 right
    bool steerByKeys = false;  // keys or on-screen buttons: all or nothing, so the car ramps it in
    float pitch = 0.0F;        // aircraft: -1 nose down .. 1 nose up
    bool brake = false;
    bool handbrake = false;
    bool run = false;  // on foot
};

// A knock of a vehicle against something solid, as of the physics step that
// felt it: the sound, the sparks and the camera answer it.
struct VehicleHit {
    float strength = 0.0F;  // the change of speed it made, metres per second
    Vec3 point{0.0F};
    Vec3 normal{0.0F, 1.0F, 0.0F};  // away from what was hit
};

// Where a control's keys and gamepad input are kept: two keys and one gamepad
// button, trigger or stick direction each.
enum class BindingSlot { Key, SecondKey, Pad };
inline std::span<const char* const> enumNames(BindingSlot) {
    static constexpr const char* kNames[] = {"key", "key2", "pad"};
    return kNames;
}

// Which keys and gamepad inputs play which controls. The player rebinds them
// in the settings; they are stored and hold from the next key pressed.
class InputBindings {
public:
    struct Listening {
        Control control;
        BindingSlot slot;
    };
    virtual ~InputBindings() = default;
    // The key or gamepad input in that slot ("W", "Right Trigger"), or empty.
    virtual std::string bound(Control control, BindingSlot slot) const = 0;
    // The next key (or gamepad input, for the pad slot) the player presses goes
    // to that slot; a control that had it takes the slot's old one in exchange.
    virtual void listen(Control control, BindingSlot slot) = 0;
    virtual void stopListening() = 0;
    virtual std::optional<Listening> listening() const = 0;
    // Every control back to its first keys and gamepad input, stored.
    virtual void resetToDefaults() = 0;
};

// A vehicle is its body (a VehicleController) and whoever drives it: the
// player's controls (keys, gamepad, on-screen controls, or a replay of
// them), or a drive controller signed up with the vehicle service, such as
// the engine's autopilot. It signs up while its object is active.
class DriveController : public Component {
public:
    // Switched on: while its object is live it drives every enabled vehicle.
    virtual bool switchedOn() const = 0;
    // The inputs for the vehicle at this physics step.
    virtual DriveInput driveInput(VehicleController& vehicle) = 0;
};

// The vehicle package's service: the control type, the player's controls
// and the drive controllers of the live scene. One per run, so all of it
// holds across scenes.
class Vehicles {
public:
    virtual ~Vehicles() = default;
    // Global across scenes for the whole run.
    virtual ControlType controlType() const = 0;
    virtual void setControlType(ControlType type) = 0;
    // What drives a vehicle this physics step: the first signed-up drive
    // controller that is switched on and live, else the player's controls.
    virtual DriveInput driveInput(VehicleController& vehicle) = 0;
    // A control held on screen, by key, by gamepad or by a drive controller.
    virtual bool held(Control control) = 0;
    // Drive controllers sign up while their object is active, and hold
    // controls that are no driving input (the water) through holdByController.
    virtual void addController(DriveController& controller) = 0;
    virtual void removeController(const DriveController& controller) = 0;
    virtual void holdByController(Control control, bool down) = 0;
    virtual InputBindings& bindings() = 0;

    // Driving aids for one-handed play, stored 1 (on) or 0 under these keys.
    // They help the player's own car or truck only: the aircraft and the
    // character on foot go by the controls alone, and an autopilot is never
    // helped. Automatic gas drives forward unless the brake (which stops, then
    // reverses) is held; the steering assist leans gently toward the guide
    // while the player does not steer.
    static constexpr const char* kAutoGasKey = "AutoGas";
    static constexpr const char* kSteeringAssistKey = "SteeringAssist";
    // Where the steering assist leans: a point ahead on the way to the goal,
    // set by the game every frame; none while there is no way to follow.
    virtual void setSteeringGuide(std::optional<Vec3> point) = 0;
};

// Drives the rigid body of its object. Found on an object or its nearest
// ancestor. Only an enabled controller of an active object drives; a switched
// off one holds its vehicle still. Cars, trucks and aircraft ride on four
// wheels at the corners of the bottom of their colliders, a little above the
// ground; the on-foot character is its collider (a capsule) and stays upright.
class VehicleController final : public Component {
public:
    static constexpr const char* kTypeName = "VehicleController";
    VehicleKind kind = VehicleKind::Car;
    bool enabled = true;
    float topSpeed = 30.0F;     // metres per second
    float acceleration = 8.0F;  // metres per second squared at full throttle
    float handling = 1.0F;      // steering response, 1 is normal

    template <class V>
    void fields(V& v) {
        v("kind", kind);
        v("enabled", enabled);
        v("topSpeed", topSpeed);
        v("acceleration", acceleration);
        v("handling", handling);
    }

    void setEnabled(bool on) { enabled = on; }
    // Zeroes the linear and angular velocity, then places the vehicle.
    void transport(Vec3 position, Quat rotation);
    DriveInput input;  // set every physics step by the player's or the autopilot's controls

    // Read-outs of the driving model, as of the last physics step.
    bool grounded() const;
    float forwardSpeed() const;  // metres per second, negative in reverse
    float steering() const;      // front wheels, -1 full left .. 1 full right
    float engineSpeed() const;   // 0 stopped .. 1 flat out, through the gears of a car
    int gear() const;            // 1 and up; 0 where there are no gears
    int hits() const;            // knocks so far; lastHit() is the latest
    VehicleHit lastHit() const;
    bool atCeiling() const;  // an aircraft held down at the highest it may fly
    int crashes() const;     // an aircraft's touches of the ground too fast or too steep

    VehicleController();
    ~VehicleController() override;
    void physicsStep() override;
    static void operations(OperationList<VehicleController>& op);

private:
    std::unique_ptr<DrivingModel> model_;
};

// Follows the active vehicle or character from behind and above, on a
// spring, never through a building or prop between it and the vehicle. The
// lens of a Camera on the same object widens with the speed.
//
// It aims at the vehicle, or with a look-ahead at a point that far in front
// of it: with the offset moved to one side, an over-the-shoulder view in
// which a walker no longer hides what lies ahead (a fire, the hose's spray).
class VehicleCamera : public Component {
public:
    static constexpr const char* kTypeName = "VehicleCamera";
    Vec3 thirdPersonOffset{0.0F, 3.0F, -7.0F};
    float speedWidening = 12.0F;  // degrees added to the authored field of view at 100 km/h
    float lookAhead = 0.0F;       // metres in front of the vehicle the view aims at
    // Stored 1 when the player asked for reduced motion: no widening then.
    static constexpr const char* kReducedMotionKey = "ReducedMotion";

    template <class V>
    void fields(V& v) {
        v("thirdPersonOffset", thirdPersonOffset);
        v("speedWidening", speedWidening);
        v("lookAhead", lookAhead);
    }
    void setThirdPersonOffset(Vec3 offset) { thirdPersonOffset = offset; }

    // Moves the camera's own object behind the active vehicle every frame.
    void afterUpdate() override;

    // Where the view is drawn from. While the walker's hose flows the lens
    // moves out over the shoulder so the body does not hide the stream; the
    // object itself (and what follows it) stays where the rule above puts it.
    bool lensMoved() const { return shoulder_ > 0.0F; }
    Vec3 lensPosition() const { return lensPosition_; }
    Quat lensRotation() const { return lensRotation_; }

private:
    void overShoulder(VehicleController& target, Quat yaw, Vec3 pivot, float dt);
    Vec3 keepClear(VehicleController& target, Vec3 pivot, Vec3 wanted, float dt);
    void widen(const VehicleController& target, float dt);
    // The shake's offset of the lens this frame, across the view.
    Vec3 shake(const VehicleController& target, float dt);

    Handle<VehicleController> following_;
    bool placed_ = false;
    Vec3 offset_{0.0F};  // from the vehicle, on the spring
    Vec3 offsetVelocity_{0.0F};
    Vec3 aim_{0.0F};  // from the pivot to where the view aims, on the spring
    Vec3 aimVelocity_{0.0F};
    float reach_ = 0.0F;  // how far from the pivot the way is clear
    float baseFieldOfView_ = -1.0F;
    int seenHits_ = 0;
    float shake_ = 0.0F;  // metres, fading
    float shakeClock_ = 0.0F;
    float shoulder_ = 0.0F;  // 0 behind the walker, 1 over the shoulder
    Vec3 lensPosition_{0.0F};
    Quat lensRotation_ = identityRotation();
};

// One on-screen control, authored by its name (see Control).
class OnScreenButton : public Component {
public:
    static constexpr const char* kTypeName = "OnScreenButton";
    Control control = Control::Gas;

    template <class V>
    void fields(V& v) {
        v("control", control);
    }
    // Held on the screen, or its key or gamepad button held (see InputLayer).
    bool pressed() const { return pressed_ || heldByDevice_; }
    void setPressed(bool down) { pressed_ = down; }
    bool pressedOnScreen() const { return pressed_; }
    void setHeldByDevice(bool down) { heldByDevice_ = down; }

private:
    bool pressed_ = false;
    bool heldByDevice_ = false;
};

}  // namespace wh
