#pragma once
// The autopilot, for automation and the demo: it drives the active vehicle,
// aircraft or character toward a target object at a chosen speed. It follows
// its route points (positions, such as a way along the roads), then its
// waypoints, in order when it has some, otherwise it heads straight for
// the target and steers round what stands in the way; it backs out when it
// is stuck. Near the target it can hold the water control.
//
// A car or truck drives as a careful driver does behind another road user
// (any body that can move: traffic, a parked car): it slows and keeps its
// distance, and waits behind it when it stops. It goes round only one that
// has stood or crawled for a while, and only with the other lane clear
// ahead.
//
// While it is on and active it drives every enabled vehicle controller:
// their inputs come from it instead of the player's controls.

#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

namespace wh {

class RigidBody;
class Physics;

class Autopilot : public DriveController {
public:
    static constexpr const char* kTypeName = "Autopilot";

    bool enabled = true;
    Handle<SceneObject> target;
    std::string targetName;  // looked up by name while target is empty
    std::string targetTag;   // then by tag
    float speed = 12.0F;     // metres per second
    std::vector<Vec3> route;
    std::vector<Handle<SceneObject>> waypoints;
    float waypointRadius = 6.0F;
    float arriveDistance = 4.0F;  // stops this close to the target
    float waterDistance = 0.0F;   // holds the water this close to the target; 0: never
    float cruiseHeight = 25.0F;   // aircraft: above the target on the way
    bool landAtTarget = false;    // aircraft: land at the target instead of flying through it

    template <class V>
    void fields(V& v) {
        v("enabled", enabled);
        v("target", target);
        v("targetName", targetName);
        v("targetTag", targetTag);
        v("speed", speed);
        v("route", route);
        v("waypoints", waypoints);
        v("waypointRadius", waypointRadius);
        v("arriveDistance", arriveDistance);
        v("waterDistance", waterDistance);
        v("cruiseHeight", cruiseHeight);
        v("landAtTarget", landAtTarget);
    }
    static void operations(OperationList<Autopilot>& op);

    void setEnabled(bool on) { enabled = on; }
    void setTarget(SceneObject* object);
    void setTargetName(std::string name);
    void setTargetTag(std::string tag);
    void setSpeed(float metresPerSecond) { speed = metresPerSecond; }
    void setArriveDistance(float metres) { arriveDistance = metres; }
    void setWaterDistance(float metres) { waterDistance = metres; }
    void setLandAtTarget(bool land) { landAtTarget = land; }
    void addWaypoint(SceneObject* object);
    // Also forgets the route.
    void clearWaypoints();
    void setRoute(std::vector<Vec3> points);

    void activated() override;
    void deactivated() override;
    void physicsStep() override;

    // DriveController
    bool switchedOn() const override { return enabled; }
    DriveInput driveInput(VehicleController& vc) override;

    // The target in use: target, else the object named targetName, else the
    // one tagged targetTag.
    SceneObject* currentTarget();
    bool arrived() const { return arrived_; }
    bool holdingWater() const { return holdingWater_; }
    std::size_t nextWaypoint() const { return nextWaypoint_; }
    std::size_t nextRoutePoint() const { return nextRoutePoint_; }

private:
    struct Goal {
        Vec3 position{0.0F};
        bool final = false;  // the target itself, not a waypoint
        SceneObject* object = nullptr;
    };
    struct Sight {
        const Physics* world;
        const RigidBody* self;
        SceneObject* goal;
        Vec3 eye;
        float halfWidth;
        bool seesRoadUsers;  // as obstacles to go round; else they are followed
    };

    // What a car or a walker sees ahead on one step.
    struct Ahead;
    // An aircraft's state toward its goal on one step.
    struct Flight {
        Vec3 pos{0.0F};
        Vec3 fwd3{0.0F};     // its nose, not flattened
        float dist = 0.0F;   // flat, to the goal
        float angle = 0.0F;  // flat, from the nose to the goal
        float vF = 0.0F;     // along the nose
        float vT = 0.0F;     // take-off speed
        float top = 0.0F;
        float above = 0.0F;  // height above the ground
        float rollout = 0.0F;
        bool landing = false;
    };

    bool goal(const Vec3& from, Goal& out);
    DriveInput drive(VehicleController& vc, RigidBody& rb, const Goal& g, bool onFoot);
    Ahead lookAhead(RigidBody& rb, const Goal& g, Vec3 pos, Vec3 fwd, Vec3 desired, float dist, float vF, bool onFoot);
    void walk(DriveInput& in, const VehicleController& vc, float angle, float dist) const;
    void cruise(DriveInput& in, const Ahead& ahead, const Goal& g, float angle, float dist, float vF, bool queueing);
    void backOutWhenStuck(DriveInput& in, float angle, float vF, bool queueing, bool onFoot);
    DriveInput fly(VehicleController& vc, RigidBody& rb, const Goal& g);
    float heightAboveGround(const RigidBody& rb, Vec3 pos) const;
    DriveInput rollOnGround(const Flight& f);
    DriveInput flyInAir(const Flight& f, const Goal& g);
    float heightWanted(const Flight& f, const Goal& g, bool approach, float touchdown) const;
    Vec3 chooseHeading(const Sight& s, Vec3 desired, float look, float need);
    float clearance(const Sight& s, Vec3 dir, float look) const;
    void setWater(bool on);

    Handle<VehicleController> driving_;
    std::size_t nextRoutePoint_ = 0;
    std::size_t nextWaypoint_ = 0;
    bool arrived_ = false;
    bool holdingWater_ = false;
    float stuckFor_ = 0.0F;
    float backingFor_ = 0.0F;
    float backingSteer_ = 0.0F;
    float avoidSide_ = 1.0F;
    float avoidingFor_ = 0.0F;  // seconds left of keeping to avoidSide_
    bool goingAround_ = false;

    // The road user ahead that the car follows, and how it moves.
    struct Lead {
        float distance = 0.0F;
        float speed = 0.0F;  // along the car's heading
    };
    struct Ahead {
        Vec3 heading{0.0F};
        float look = 0.0F;  // clear distance straight ahead
        std::optional<Lead> lead;
        float halfLength = 2.0F;  // of the vehicle
    };
    std::optional<Lead> followLead(const Sight& s, Vec3 fwd, float look, float want);
    // Follows the road user ahead, or starts or ends going round it.
    std::optional<Lead> followOrOvertake(const Sight& s, Vec3 fwd, float vF);
    bool otherLaneClear(const Sight& s, Vec3 fwd) const;
    Handle<SceneObject> lead_;
    Vec3 leadSeenAt_{0.0F};
    float leadSpeed_ = 0.0F;
    float leadSlowFor_ = 0.0F;  // seconds the lead has held the car well below its speed
    bool overtaking_ = false;
    float overtakeFor_ = 0.0F;  // seconds left of going round it
};

}  // namespace wh
