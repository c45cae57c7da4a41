#pragma once
// The physics world's state and the work of one step, in three parts: the
// census of the live scene (SceneCensus.cpp), the library's objects made from
// it (LibraryObjects.cpp; static geometry merged by area in StaticAreas.cpp
// and listed for the queries in StaticGrid.cpp), and the queries components
// make (WorldQueries.cpp). RigidBodyWorld.cpp runs the step. Internal to
// engine/physics.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/RigidBodyWorld.h"
#include "engine/physics/StaticAreas.h"
#include "engine/physics/TriggerPairs.h"
#include "platform/registry.h"

namespace wh {

// Collision groups of the dynamics world.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;
constexpr int kDropGroup = 4;
// The trigger world holds the triggers alone: each part of a body looks up
// the triggers its box meets, and the few triggers that see static geometry
// look it up in the areas.
constexpr int kTriggerGroup = 1;

inline Pose objectPose(const SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }

class RigidBodyWorld::Impl {
public:
    Impl()
        : dispatcher_(&config_),
          dynamics_(&dispatcher_, &broadphase_, &solver_, &config_),
          areas_(dynamics_, kStaticGroup, kBodyGroup | kDropGroup),
          triggerDispatcher_(&config_),
          triggers_(&triggerDispatcher_, &triggerBroadphase_, &config_) {
        dynamics_.setGravity(btVector3(0.0F, -kGravity, 0.0F));
        // A moving body's box reaches ahead of it by its own half size, so
        // that the broadphase refits it every few steps rather than each.
        broadphase_.setVelocityPrediction(1.0F);
        // Only objects the world moved get new boxes; the rest are updated by hand.
        triggers_.setForceUpdateAllAabbs(false);
        dynamics_.setForceUpdateAllAabbs(false);
        colliderType_ = &Registry::global().add<Collider>();
        bodyType_ = &Registry::global().add<RigidBody>();
    }

    ~Impl() {
        for (auto& [key, c] : colliders_) detach(*c);
        for (auto& [key, b] : bodies_) removeBody(*b);
        for (auto& c : deadColliders_) detach(*c);
        for (auto& b : deadBodies_) removeBody(*b);
    }

    void step(SceneTree& tree, float dt);
    void forget(SceneTree& tree);
    void moved(SceneObject& object, std::uint64_t note);
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, const RigidBody* ignore);
    bool touchesSolid(Vec3 centre, float radius, const RigidBody* ignore);
    const btCollisionObject* bodyObject(const RigidBody* rb) const;
    void teleport(RigidBody& body);
    std::optional<std::pair<Vec3, Vec3>> localBounds(const RigidBody& body) const;

    long steps_ = 0;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
    std::unordered_map<const RigidBody*, std::unique_ptr<BodyEntry>> bodies_;
    TriggerPairs pairs_;

private:
    // A rigid body or a collider of the live scene, in hierarchy order. A
    // collider names the item of the body it belongs to, if any.
    struct CensusItem {
        RigidBody* body = nullptr;
        Collider* collider = nullptr;
        int owner = -1;
        // A collider: the first of its object's colliders, which come one after the other.
        std::uint32_t first = 0;
        bool reported = false;  // a first collider whose object is in reported_
        // The entry the first step with this census found, kept until the census is taken again.
        BodyEntry* bodyEntry = nullptr;
        ColliderEntry* colliderEntry = nullptr;
    };

    void walk(SceneObject& o, int owner);
    // Gathers the census again when the tree changed since the last step.
    // True when it did. The test comes first, inline: nearly every step
    // keeps the census.
    bool takeCensus(SceneTree& tree) {
        if (censusGeneration_ == tree.generation()) return false;
        retakeCensus(tree);
        return true;
    }
    void retakeCensus(SceneTree& tree);
    // Brings census item i's entry up to date for this step. False for a static
    // collider that is settled: only a report of its object brings it back.
    bool touch(std::uint32_t i);
    void touchBody(CensusItem& item, int order);
    BodyEntry& bodyEntry(RigidBody& rb);
    ColliderEntry& colliderEntry(Collider& c);
    bool touchCollider(CensusItem& item, int order, BodyEntry* body, RigidBody* bodyComponent);
    // The census items this step looks at when the census stayed: those the
    // last step kept watching and the colliders of reported objects, in order.
    void gatherWatched();
    // A static collider or a trigger without a body: poses the library objects
    // again only when the collider moved. The test comes first, inline: every
    // collider of the town takes it every step.
    bool poseFixed(ColliderEntry& c) {
        if (c.posed && c.live->transform().version() == c.poseVersion && c.live->center() == c.poseCenter) return false;
        return repose(c);
    }
    bool repose(ColliderEntry& c);
    // A static collider that the last step posed and that has neither moved nor
    // changed shape since: the library objects are already right, so the step
    // leaves it out. Most of the town is such.
    static bool settled(const ColliderEntry& e, const Collider& c, ColliderRole role, const BodyEntry* body) {
        return role == ColliderRole::Static && e.role == role && e.body == body && e.posed && e.area != nullptr &&
               c.transform().version() == e.poseVersion && c.center() == e.poseCenter && c.shape() == e.params.kind &&
               c.size() == e.params.size && c.radius() == e.params.radius && c.height() == e.params.height;
    }
    void removeUnseen();
    void syncCollider(ColliderEntry& c);
    void syncBody(BodyEntry& b, float dt);
    void rebuildBodyShape(BodyEntry& b);
    void addBody(BodyEntry& b, RigidBody& rb);
    void placeBody(BodyEntry& b, const Pose& pose);
    void writeBack();
    void updateSensors();
    std::vector<TriggerPairs::Pair> overlaps();
    // Appends the triggers whose boxes meet the box lo..hi.
    void triggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& found);
    void dispatch(SceneTree& tree, const std::vector<TriggerEvent>& events);
    void detach(ColliderEntry& c);
    void removeBody(BodyEntry& b);
    void addSensor(ColliderEntry& c);
    // Whether two shapes touch or overlap (a is the library object of a
    // trigger or a probe; shape at pose is a part or static geometry).
    bool touching(btCollisionObject& a, btCollisionObject& b);
    bool touching(btCollisionObject& a, btCollisionShape& shape, const btTransform& pose);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    StaticAreas areas_;
    btCollisionDispatcher triggerDispatcher_;
    btDbvtBroadphase triggerBroadphase_;
    btCollisionWorld triggers_;

    const TypeInfo* colliderType_ = nullptr;
    const TypeInfo* bodyType_ = nullptr;
    // The census caches the tree: when it is stale, and what a step looks at.
    //  - It holds while the tree's generation stays the one it was taken at.
    //    Every change of what is in the tree or live in it (an object or a
    //    component added, switched on or off, moved to another parent or
    //    destroyed) moves the generation on; the next step takes the census
    //    again and looks at every item.
    //  - While it holds, a step looks at the items the last step kept
    //    watching (bodies, triggers, parts, static colliders not yet settled)
    //    and at the colliders of objects reported since.
    //  - A settled static collider (see settled()) is left out. Its object
    //    carries a move note, censusCount_ above and its first collider's item
    //    below, and reports through moved() when it or an ancestor moves or one
    //    of its colliders changes. A note of an older census names nothing and
    //    is cleared.
    //  - An item keeps the entries it found until the census is taken again:
    //    entries are removed only then (removeUnseen) or by forget(), which
    //    drops the census.
    std::vector<CensusItem> census_;
    std::uint64_t censusGeneration_ = 0;   // the tree's generation the census was taken at
    std::uint32_t censusCount_ = 0;        // censuses taken; the upper half of a move note
    std::vector<std::uint32_t> watched_;   // items to look at next step, in order
    std::vector<std::uint32_t> reported_;  // first colliders of objects reported since
    std::vector<std::uint32_t> visit_;
    std::vector<ColliderEntry*> colliderOrder_;  // this step's unsettled ones, hierarchy order
    std::vector<BodyEntry*> bodyOrder_;          // also the bodies queries look at, between steps
    // What one query found, kept to save allocations.
    std::vector<ColliderEntry*> nearStatic_;
    std::vector<ColliderEntry*> nearTriggers_;
    btNodeStack nodes_;
    std::vector<std::unique_ptr<ColliderEntry>> deadColliders_;  // until their leaves are out
    std::vector<std::unique_ptr<BodyEntry>> deadBodies_;
    bool warnedMass_ = false;
};

}  // namespace wh
