#pragma once
// The physics world's record of each collider and rigid body it has seen.
// Internal to engine/physics.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsConvert.h"
#include "platform/physics.h"

namespace wh {

struct BodyEntry;
struct StaticArea;

// A solid collider without a body is static geometry, a child of its area's
// compound shape; a solid collider with a body is a part of that body's
// compound shape.
enum class ColliderRole { Static, Trigger, Part };

// Tags in the library objects' user index, so a hit can be traced back.
constexpr int kColliderObjectTag = 1;
constexpr int kBodyObjectTag = 2;

struct ColliderEntry {
    Handle<Collider> handle;
    const Collider* key = nullptr;
    Collider* live = nullptr;  // valid during one step only
    ColliderRole role = ColliderRole::Static;
    BodyEntry* body = nullptr;  // the nearest rigid body of its object, if any
    ShapeParams params;
    Vec3 center{0.0F};
    std::shared_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> sensor;  // a trigger's, in the trigger world
    StaticArea* area = nullptr;                 // static geometry: the area it is a child of
    int child = -1;                             // its index in that area's compound, once settled
    bool sensorAdded = false;
    Pose pose;  // world pose last given to the library objects
    bool posed = false;
    // What that pose was worked out from: the object's transform version and the centre.
    std::uint64_t poseVersion = 0;
    Vec3 poseCenter{0.0F};
    btTransform local = btTransform::getIdentity();  // parts: in the body's frame
    int order = 0;                                   // hierarchy order in the last step it was seen
    long seen = -1;
};

struct BodyEntry {
    Handle<RigidBody> handle;
    const RigidBody* key = nullptr;
    RigidBody* live = nullptr;  // valid during one step only
    std::unique_ptr<btRigidBody> body;
    std::shared_ptr<btCollisionShape> shape;                    // compound of the parts, or empty
    std::vector<std::shared_ptr<btCollisionShape>> partShapes;  // kept alive while compounded
    std::vector<ColliderEntry*> parts;                          // this step's solid colliders
    std::vector<ColliderEntry*> builtParts;                     // what the shape was built from
    std::vector<btTransform> builtLocals;
    bool shapeDirty = true;
    bool added = false;
    float builtMass = -1.0F;
    bool builtKinematic = false;
    bool builtIgnoreBodies = false;
    Pose written;  // the pose the world last gave the object
    bool hasWritten = false;
    int order = 0;
    long seen = -1;
};

}  // namespace wh
