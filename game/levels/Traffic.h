#pragma once
// Ambient traffic on the town's main roads: cars that keep to the lane on
// the right of the road network, stop at each junction's stop line and take
// turns through it, keep their distance from the car ahead and wait for the
// player's vehicle. None of them looks like the player's own vehicle (see
// TrafficLooks.cpp). They are kinematic bodies: obstacles the player runs
// into, never pushed off their lanes; running into one earns the player a sad
// emoji, as any crash does.

#include <cstddef>
#include <vector>

#include "game/levels/RoadNetwork.h"
#include "platform/fields.h"
#include "platform/objects.h"

namespace wh {

class Traffic final : public Component {
public:
    static constexpr const char* kTypeName = "Traffic";

    Handle<RoadNetwork> Roads;
    std::vector<TemplateRef> Cars;  // the looks, taken in turn
    int Count = 12;
    float Speed = 9.0F;        // cruising, metres per second
    float Gap = 7.0F;          // kept to the car or vehicle ahead, metres
    float StopSeconds = 1.0F;  // standing at a stop line before going on

    template <class V>
    void fields(V& v) {
        v("Roads", Roads);
        v("Cars", Cars);
        v("Count", Count);
        v("Speed", Speed);
        v("Gap", Gap);
        v("StopSeconds", StopSeconds);
    }

    void created() override;
    void update() override;
    void physicsStep() override;

    struct Car {
        Handle<SceneObject> object;
        Vec3 position{0.0F};
        Vec3 heading{0.0F, 0.0F, 1.0F};
        std::size_t segment = 0;
        bool forward = true;     // driving from the segment's From to its To
        std::vector<Vec3> path;  // lane points still ahead
        std::size_t end = 0;     // the junction the path leads to
        bool stopAtEnd = false;  // the path ends at that junction's stop line
        float speed = 0.0F;
        float waited = 0.0F;
        int holding = -1;  // the junction this car is crossing, reserved for it
    };
    const std::vector<Car>& cars() const { return cars_; }
    // Within a junction's box, where cars turn from one lane to another.
    bool inJunction(Vec3 p) const;

    // The player's mission has put its vehicle in place by then.
    static constexpr float kStartAfter = 0.3F;
    static constexpr float kAccel = 2.5F;
    static constexpr float kBrake = 6.0F;
    static constexpr float kTurnSpeed = 5.0F;  // through a junction's turn
    static constexpr float kLook = 35.0F;      // how far ahead a driver watches
    static constexpr float kLaneHalf = 2.6F;   // the width of a lane's watch, either side
    static constexpr float kBumpEvery = 2.0F;  // seconds: one crash, one emoji, not a string of them
    static constexpr float kLookUpPlayerEvery = 0.5F;
    // The player counts on the road only this close to it in height: an
    // aircraft passing over is no obstacle and no crash.
    static constexpr float kSameLevel = 4.0F;

private:
    // A copy of the next look that is not the player's, or nullptr.
    SceneObject* spawnLook(Vec3 at, Quat rotation, const SceneObject* player);

    struct Node {
        Vec3 at{0.0F};
        std::vector<std::size_t> segments;
        bool junction = false;
        float radius = 0.0F;  // half the widest road meeting there, and a little more
        int holder = -1;      // the car crossing it
    };

    void buildNodes();
    void spawnCars();
    // The next stretch of road after the car's current one, with the turn
    // through the junction between.
    void plan(Car& car);
    Vec3 lanePoint(std::size_t segment, bool forward, float along) const;
    std::size_t endNode(std::size_t segment, bool forward) const;
    // The speed the car may drive at now: the road, the turn, the stop line
    // and whatever is ahead in its lane.
    float allowedSpeed(const Car& car, std::size_t carIndex, const SceneObject* player) const;
    bool clearToGo(const Node& node, const SceneObject* player) const;
    // The player's vehicle, looked up now and then: getting in and out changes it.
    SceneObject* player();
    // The player's vehicle touching a car.
    void checkBump(const Car& car, const SceneObject& player);

    std::vector<Node> nodes_;
    std::vector<std::size_t> from_;
    std::vector<std::size_t> to_;
    std::vector<Car> cars_;
    std::size_t skipped_ = 0;  // looks passed by for being the player's
    double startAt_ = 0.0;
    bool started_ = false;
    Handle<SceneObject> player_;
    double playerLookedUp_ = -1e9;
    double lastBump_ = -1e9;
};

}  // namespace wh
