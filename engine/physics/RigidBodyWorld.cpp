#include "engine/physics/RigidBodyWorld.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsEntries.h"
#include "engine/physics/TriggerPairs.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace wh {

namespace {

// Collision groups of the dynamics world.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;
constexpr int kDropGroup = 4;
// Collision groups of the trigger world. Static geometry is not in it: the
// few triggers that see it look it up in the dynamics world.
constexpr int kTriggerGroup = 1;
constexpr int kMovingGroup = 2;

Pose objectPose(const SceneObject& o) { return {o.transform().position(), o.transform().rotation()}; }

// The world pose of a collider's shape: its object's pose moved by its centre.
Pose colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.transformPoint(c.center()), t.rotation()};
}

// A collider's shape pose in the frame of the body object it belongs to,
// from the local transforms alone so that it does not drift as the body moves.
btTransform localIn(const Collider& c, const SceneObject& bodyObject) {
    const SceneObject* o = &c.object();
    Vec3 p = o->transform().localScale() * c.center();
    Quat q = identityRotation();
    while (o != &bodyObject && o != nullptr) {
        const Transform& t = o->transform();
        p = t.localPosition() + t.localRotation() * p;
        q = t.localRotation() * q;
        o = o->parent();
        if (o != nullptr) p = o->transform().localScale() * p;
    }
    return btTransform(toBt(glm::normalize(q)), toBt(p));
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback() {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0F) hit = true;
        return 0.0F;
    }
    bool hit = false;
};

// The static colliders whose boxes meet a box, from the dynamics world.
class StaticBoxCallback final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kColliderObjectTag) found.push_back(static_cast<ColliderEntry*>(o->getUserPointer()));
        return true;
    }
    std::vector<ColliderEntry*> found;
};

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip_(skip) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = kStaticGroup | kBodyGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == skip_) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        part = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
    int part = -1;

private:
    const btCollisionObject* skip_;
};

class SolidTouchCallback final : public btCollisionWorld::ContactResultCallback {
public:
    explicit SolidTouchCallback(const btCollisionObject* skip) : skip_(skip) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = kStaticGroup | kBodyGroup;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == skip_) return false;
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0F) hit = true;
        return 0.0F;
    }
    bool hit = false;

private:
    const btCollisionObject* skip_;
};

}  // namespace

class RigidBodyWorld::Impl {
public:
    Impl()
        : dispatcher_(&config_),
          dynamics_(&dispatcher_, &broadphase_, &solver_, &config_),
          triggerDispatcher_(&config_),
          triggers_(&triggerDispatcher_, &triggerBroadphase_, &config_) {
        dynamics_.setGravity(btVector3(0.0F, -kGravity, 0.0F));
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
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, const RigidBody* ignore) const;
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
    // True when it did.
    bool takeCensus(SceneTree& tree);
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
        return role == ColliderRole::Static && e.role == role && e.body == body && e.posed && e.solidAdded &&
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
    void dispatch(SceneTree& tree, const std::vector<TriggerEvent>& events);
    void detach(ColliderEntry& c);
    void removeBody(BodyEntry& b);
    void setSensor(ColliderEntry& c, int group, int mask) {
        if (c.sensorAdded && c.sensorMask == mask && c.sensor->getCollisionShape() == c.shape.get()) return;
        addSensor(c, group, mask);
    }
    void addSensor(ColliderEntry& c, int group, int mask);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    btCollisionDispatcher triggerDispatcher_;
    btDbvtBroadphase triggerBroadphase_;
    btCollisionWorld triggers_;

    const TypeInfo* colliderType_ = nullptr;
    const TypeInfo* bodyType_ = nullptr;
    std::vector<CensusItem> census_;
    std::uint64_t censusGeneration_ = 0;   // the tree's generation the census was taken at
    std::uint32_t censusCount_ = 0;        // censuses taken; the upper half of a move note
    std::vector<std::uint32_t> watched_;   // items to look at next step, in order
    std::vector<std::uint32_t> reported_;  // first colliders of objects reported since
    std::vector<std::uint32_t> visit_;
    std::vector<ColliderEntry*> colliderOrder_;  // this step's unsettled ones, hierarchy order
    std::vector<BodyEntry*> bodyOrder_;
    std::vector<std::unique_ptr<ColliderEntry>> deadColliders_;  // until their leaves are out
    std::vector<std::unique_ptr<BodyEntry>> deadBodies_;
    bool warnedMass_ = false;
};

// ---- gathering the live scene -------------------------------------------------

void RigidBodyWorld::Impl::walk(SceneObject& o, int owner) {
    if (!o.ownActive() || o.destroying()) return;
    const std::size_t n = o.componentCount();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = o.component(i);
        if (c.activeNow() && &c.type() == bodyType_) {
            owner = static_cast<int>(census_.size());
            census_.push_back({&static_cast<RigidBody&>(c), nullptr, -1});
            break;
        }
    }
    const auto first = static_cast<std::uint32_t>(census_.size());
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = o.component(i);
        if (c.activeNow() && &c.type() == colliderType_)
            census_.push_back({nullptr, &static_cast<Collider&>(c), owner, first});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), owner);
}

bool RigidBodyWorld::Impl::takeCensus(SceneTree& tree) {
    if (censusGeneration_ == tree.generation()) return false;
    census_.clear();
    for (std::size_t i = 0; i < tree.rootCount(); ++i) walk(*tree.root(i), -1);
    censusGeneration_ = tree.generation();
    // Notes of the old census no longer name anything.
    ++censusCount_;
    reported_.clear();
    return true;
}

void RigidBodyWorld::Impl::moved(SceneObject& object, std::uint64_t note) {
    if (note >> 32U != censusCount_) {
        object.setMoveNote(0);
        return;
    }
    const auto first = static_cast<std::uint32_t>(note);
    if (first >= census_.size() || census_[first].reported) return;
    census_[first].reported = true;
    reported_.push_back(first);
}

bool RigidBodyWorld::Impl::touch(std::uint32_t i) {
    CensusItem& item = census_[i];
    const int order = static_cast<int>(i);
    if (item.body != nullptr) {
        touchBody(item, order);
        return true;
    }
    // A body comes before its colliders in the census, so its entry is already found.
    const CensusItem* owner = item.owner >= 0 ? &census_[static_cast<std::size_t>(item.owner)] : nullptr;
    if (touchCollider(item, order, owner ? owner->bodyEntry : nullptr, owner ? owner->body : nullptr)) return true;
    item.collider->object().setMoveNote(std::uint64_t{censusCount_} << 32U | item.first);
    return false;
}

void RigidBodyWorld::Impl::gatherWatched() {
    visit_ = watched_;
    for (const std::uint32_t first : reported_) {
        census_[first].reported = false;
        const SceneObject& o = census_[first].collider->object();
        for (std::uint32_t i = first; i < census_.size(); ++i) {
            const Collider* c = census_[i].collider;
            if (c == nullptr || &c->object() != &o) break;
            visit_.push_back(i);
        }
    }
    reported_.clear();
    std::sort(visit_.begin(), visit_.end());
    visit_.erase(std::unique(visit_.begin(), visit_.end()), visit_.end());
}

void RigidBodyWorld::Impl::touchBody(CensusItem& item, int order) {
    RigidBody& rb = *item.body;
    if (item.bodyEntry == nullptr) item.bodyEntry = &bodyEntry(rb);
    BodyEntry& b = *item.bodyEntry;
    b.live = &rb;
    b.seen = steps_;
    b.order = order;
    b.parts.clear();
    bodyOrder_.push_back(&b);
}

BodyEntry& RigidBodyWorld::Impl::bodyEntry(RigidBody& rb) {
    auto& slot = bodies_[&rb];
    // A new component at the address of a freed one is a new body. (The old
    // one's handle has expired; a live one cannot share its address.)
    if (slot && slot->handle.weak().expired()) {
        removeBody(*slot);
        deadBodies_.push_back(std::exchange(slot, nullptr));
    }
    if (!slot) {
        slot = std::make_unique<BodyEntry>();
        slot->handle = rb.handle<RigidBody>();
        slot->key = &rb;
    }
    return *slot;
}

ColliderEntry& RigidBodyWorld::Impl::colliderEntry(Collider& c) {
    auto& slot = colliders_[&c];
    if (slot && slot->handle.weak().expired()) {
        detach(*slot);
        deadColliders_.push_back(std::exchange(slot, nullptr));
    }
    if (!slot) {
        slot = std::make_unique<ColliderEntry>();
        slot->handle = c.handle<Collider>();
        slot->key = &c;
    }
    return *slot;
}

bool RigidBodyWorld::Impl::touchCollider(CensusItem& item, int order, BodyEntry* body, RigidBody* bodyComponent) {
    Collider& c = *item.collider;
    if (item.colliderEntry == nullptr) item.colliderEntry = &colliderEntry(c);
    ColliderEntry& e = *item.colliderEntry;
    e.seen = steps_;
    e.order = order;
    const ColliderRole role =
        c.isTrigger() ? ColliderRole::Trigger : (body ? ColliderRole::Part : ColliderRole::Static);
    if (settled(e, c, role, body)) return false;
    e.live = &c;
    if (role != e.role || body != e.body) {
        detach(e);
        e.role = role;
        e.body = body;
    }
    const ShapeParams params = ShapeParams::of(c, c.transform().scale());
    if (!e.shape || !(params == e.params)) {
        if (e.shape) detach(e);
        e.params = params;
        e.shape = makeShape(params);
    }
    e.center = c.center();
    if (role == ColliderRole::Part) {
        e.local = localIn(c, bodyComponent->object());
        body->parts.push_back(&e);
    }
    colliderOrder_.push_back(&e);
    return true;
}

void RigidBodyWorld::Impl::removeUnseen() {
    std::vector<ColliderEntry*> goneColliders;
    for (auto& [key, c] : colliders_) {
        if (c->seen != steps_) goneColliders.push_back(c.get());
    }
    std::vector<BodyEntry*> goneBodies;
    for (auto& [key, b] : bodies_) {
        if (b->seen != steps_) goneBodies.push_back(b.get());
    }
    // The library keeps its objects in insertion order; remove in a fixed one.
    std::sort(goneColliders.begin(), goneColliders.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::sort(goneBodies.begin(), goneBodies.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderEntry* c : goneColliders) {
        detach(*c);
        auto it = colliders_.find(c->key);
        deadColliders_.push_back(std::move(it->second));
        colliders_.erase(it);
    }
    for (BodyEntry* b : goneBodies) {
        removeBody(*b);
        auto it = bodies_.find(b->key);
        deadBodies_.push_back(std::move(it->second));
        bodies_.erase(it);
    }
}

// ---- library objects ------------------------------------------------------------

void RigidBodyWorld::Impl::detach(ColliderEntry& c) {
    if (c.solidAdded) dynamics_.removeCollisionObject(c.solid.get());
    if (c.sensorAdded) triggers_.removeCollisionObject(c.sensor.get());
    c.solidAdded = false;
    c.sensorAdded = false;
    c.posed = false;
}

void RigidBodyWorld::Impl::removeBody(BodyEntry& b) {
    if (b.added) dynamics_.removeRigidBody(b.body.get());
    b.added = false;
}

void RigidBodyWorld::Impl::addSensor(ColliderEntry& c, int group, int mask) {
    if (!c.sensor) {
        c.sensor = std::make_unique<btCollisionObject>();
        c.sensor->setUserPointer(&c);
        c.sensor->setUserIndex(kColliderObjectTag);
        c.sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    if (c.sensorAdded) triggers_.removeCollisionObject(c.sensor.get());
    c.sensor->setCollisionShape(c.shape.get());
    triggers_.addCollisionObject(c.sensor.get(), group, mask);
    c.sensorAdded = true;
    c.sensorMask = mask;
    c.posed = false;
}

void RigidBodyWorld::Impl::syncCollider(ColliderEntry& c) {
    switch (c.role) {
        case ColliderRole::Static: {
            if (!c.solid) {
                c.solid = std::make_unique<btCollisionObject>();
                c.solid->setUserPointer(&c);
                c.solid->setUserIndex(kColliderObjectTag);
                // Contacts multiply the two frictions: the body's own value decides.
                c.solid->setFriction(1.0F);
                // Static geometry never needs its box refreshed by the library.
                c.solid->forceActivationState(ISLAND_SLEEPING);
            }
            if (!c.solidAdded) {
                c.solid->setCollisionShape(c.shape.get());
                dynamics_.addCollisionObject(c.solid.get(), kStaticGroup, kBodyGroup | kDropGroup);
                c.solidAdded = true;
                c.posed = false;
            }
            poseFixed(c);
            break;
        }
        case ColliderRole::Trigger:
            // Posed after integration, when bodies that carry triggers have moved.
            setSensor(c, kTriggerGroup, kMovingGroup);
            break;
        case ColliderRole::Part:
            setSensor(c, kMovingGroup, kTriggerGroup);
            break;
    }
}

bool RigidBodyWorld::Impl::repose(ColliderEntry& c) {
    c.poseVersion = c.live->transform().version();
    c.poseCenter = c.live->center();
    const Pose pose = colliderPose(*c.live);
    if (c.posed && pose == c.pose) return false;
    if (c.role == ColliderRole::Static) {
        c.solid->setWorldTransform(toBt(pose));
        dynamics_.updateSingleAabb(c.solid.get());
    } else {
        c.sensor->setWorldTransform(toBt(pose));
        triggers_.updateSingleAabb(c.sensor.get());
    }
    c.pose = pose;
    c.posed = true;
    return true;
}

void RigidBodyWorld::Impl::rebuildBodyShape(BodyEntry& b) {
    b.partShapes.clear();
    b.builtLocals.clear();
    if (b.parts.empty()) {
        b.shape = std::make_shared<btEmptyShape>();
    } else {
        auto compound = std::make_shared<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderEntry* p : b.parts) {
            compound->addChildShape(p->local, p->shape.get());
            b.partShapes.push_back(p->shape);
            b.builtLocals.push_back(p->local);
        }
        b.shape = std::move(compound);
    }
    b.builtParts = b.parts;
    b.shapeDirty = false;
}

void RigidBodyWorld::Impl::addBody(BodyEntry& b, RigidBody& rb) {
    if (b.added) dynamics_.removeRigidBody(b.body.get());
    float mass = rb.mass;
    if (!(mass > 0.0F) && !rb.kinematic) {
        if (!warnedMass_) {
            logError(rb.object().path() + ": RigidBody.mass must be above 0 for a moving body; using 1");
            warnedMass_ = true;
        }
        mass = 1.0F;
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get());
        info.m_restitution = 0.0F;
        info.m_linearSleepingThreshold = 0.0F;
        info.m_angularSleepingThreshold = 0.0F;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyObjectTag);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.hasWritten = false;
    }
    b.body->setCollisionShape(b.shape.get());
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    if (rb.kinematic) {
        b.body->setMassProps(0.0F, btVector3(0.0F, 0.0F, 0.0F));
    } else {
        btVector3 inertia(mass, mass, mass);
        if (!b.parts.empty()) b.shape->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
    }
    b.body->updateInertiaTensor();
    // Fast small bodies must not tunnel through walls in one step.
    btVector3 lo;
    btVector3 hi;
    b.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 ext = hi - lo;
    const float smallest = std::max(0.01F, std::min({ext.x(), ext.y(), ext.z()}));
    b.body->setCcdMotionThreshold(0.5F * smallest);
    b.body->setCcdSweptSphereRadius(0.4F * smallest);
    const bool ignore = rb.bodyState().ignoreBodies;
    dynamics_.addRigidBody(b.body.get(), ignore ? kDropGroup : kBodyGroup,
                           ignore ? kStaticGroup : (kStaticGroup | kBodyGroup));
    b.added = true;
    b.builtMass = rb.mass;
    b.builtKinematic = rb.kinematic;
    b.builtIgnoreBodies = ignore;
}

void RigidBodyWorld::Impl::placeBody(BodyEntry& b, const Pose& pose) {
    const btTransform t = toBt(pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->clearForces();
    if (b.added) dynamics_.updateSingleAabb(b.body.get());
    b.written = pose;
    b.hasWritten = true;
}

void RigidBodyWorld::Impl::syncBody(BodyEntry& b, float dt) {
    RigidBody& rb = *b.live;
    bool changed = b.shapeDirty || b.parts != b.builtParts;
    for (std::size_t i = 0; !changed && i < b.parts.size(); ++i) {
        changed = b.parts[i]->shape != b.partShapes[i] || !sameTransform(b.parts[i]->local, b.builtLocals[i]);
    }
    if (changed || !b.shape) rebuildBodyShape(b);
    const bool fresh = !b.body;
    if (changed || fresh || !b.added || rb.mass != b.builtMass || rb.kinematic != b.builtKinematic ||
        rb.bodyState().ignoreBodies != b.builtIgnoreBodies) {
        addBody(b, rb);
    }
    const Pose now = objectPose(rb.object());
    RigidBody::BodyState& s = rb.bodyState();
    if (rb.kinematic) {
        // The game moves it; the library works out its velocity for contacts.
        if (fresh) placeBody(b, now);
        b.body->setWorldTransform(toBt(now));
    } else {
        if (fresh || !b.hasWritten || !(now == b.written)) placeBody(b, now);
        const float keepLinear = 1.0F / (1.0F + std::max(rb.linearDrag, 0.0F) * dt);
        const float keepAngular = 1.0F / (1.0F + std::max(rb.angularDrag, 0.0F) * dt);
        b.body->setLinearVelocity(toBt(s.velocity * keepLinear));
        // The library turns by the raw angular velocity; locked axes must not carry any.
        b.body->setAngularVelocity(toBt(s.angularVelocity * s.angularFactor * keepAngular));
        b.body->setAngularFactor(toBt(s.angularFactor));
        b.body->setGravity(rb.useGravity ? btVector3(0.0F, -kGravity, 0.0F) : btVector3(0.0F, 0.0F, 0.0F));
        if (s.force != Vec3(0.0F)) b.body->applyCentralForce(toBt(s.force));
        if (s.torque != Vec3(0.0F)) b.body->applyTorque(toBt(s.torque));
    }
    b.body->setFriction(s.friction);
    b.body->setDamping(0.0F, 0.0F);
    s.force = Vec3(0.0F);
    s.torque = Vec3(0.0F);
}

void RigidBodyWorld::Impl::writeBack() {
    for (BodyEntry* b : bodyOrder_) {
        RigidBody& rb = *b->live;
        if (rb.kinematic || !b->added) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = rb.object().transform();
        tr.setPosition(toVec3(t.getOrigin()));
        tr.setRotation(toQuat(t.getRotation()));
        b->written = objectPose(rb.object());
        b->hasWritten = true;
        rb.bodyState().velocity = toVec3(b->body->getLinearVelocity());
        rb.bodyState().angularVelocity = toVec3(b->body->getAngularVelocity());
    }
}

void RigidBodyWorld::Impl::updateSensors() {
    for (ColliderEntry* c : colliderOrder_) {
        if (!c->sensorAdded) continue;
        if (c->role == ColliderRole::Part) {
            if (!c->body->added) continue;
            c->sensor->setWorldTransform(c->body->body->getWorldTransform() * c->local);
            triggers_.updateSingleAabb(c->sensor.get());
        } else if (c->role == ColliderRole::Trigger) {
            poseFixed(*c);
        }
    }
}

std::vector<TriggerPairs::Pair> RigidBodyWorld::Impl::overlaps() {
    triggers_.computeOverlappingPairs();
    std::vector<TriggerPairs::Pair> found;
    btBroadphasePairArray& candidates = triggers_.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < candidates.size(); ++i) {
        auto* a = static_cast<btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
        auto* ea = static_cast<ColliderEntry*>(a->getUserPointer());
        auto* eb = static_cast<ColliderEntry*>(b->getUserPointer());
        ColliderEntry* trigger = ea->role == ColliderRole::Trigger ? ea : eb;
        ColliderEntry* other = trigger == ea ? eb : ea;
        if (other->role == ColliderRole::Trigger) continue;
        // A body's own trigger does not report the body.
        if (trigger->body != nullptr && trigger->body == other->body) continue;
        OverlapCallback touch;
        triggers_.contactPairTest(trigger->sensor.get(), other->sensor.get(), touch);
        if (touch.hit) found.emplace_back(trigger, other);
    }
    // A trigger that belongs to a body also sees static geometry.
    for (ColliderEntry* trigger : colliderOrder_) {
        if (trigger->role != ColliderRole::Trigger || trigger->body == nullptr || !trigger->sensorAdded) continue;
        const btBroadphaseProxy* box = trigger->sensor->getBroadphaseHandle();
        StaticBoxCallback near;
        broadphase_.aabbTest(box->m_aabbMin, box->m_aabbMax, near);
        for (ColliderEntry* other : near.found) {
            OverlapCallback touch;
            triggers_.contactPairTest(trigger->sensor.get(), other->solid.get(), touch);
            if (touch.hit) found.emplace_back(trigger, other);
        }
    }
    return found;
}

void RigidBodyWorld::Impl::dispatch(SceneTree& tree, const std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& e : events) {
        // Keep both alive through the callbacks (a callback may destroy either).
        std::shared_ptr<Collider> trigger = e.trigger->handle.weak().lock();
        std::shared_ptr<Collider> other = e.other->handle.weak().lock();
        if (!trigger || !other) continue;
        tree.dispatchTrigger(*trigger, *other, e.phase);
    }
}

// ---- the step -------------------------------------------------------------------

void RigidBodyWorld::Impl::step(SceneTree& tree, float dt) {
    ++steps_;
    colliderOrder_.clear();
    bodyOrder_.clear();
    // A new census looks at every item; else only at those that may have
    // changed. Either way in hierarchy order, so the library sees the same.
    const bool newCensus = takeCensus(tree);
    if (newCensus) {
        visit_.resize(census_.size());
        for (std::uint32_t i = 0; i < census_.size(); ++i) visit_[i] = i;
    } else {
        gatherWatched();
    }
    watched_.clear();
    for (const std::uint32_t i : visit_) {
        if (touch(i)) watched_.push_back(i);
    }
    // An unchanged census saw every entry the last step kept.
    if (newCensus) removeUnseen();
    for (ColliderEntry* c : colliderOrder_) syncCollider(*c);
    for (BodyEntry* b : bodyOrder_) syncBody(*b, dt);

    dynamics_.stepSimulation(dt, 0, dt);

    writeBack();
    updateSensors();
    const auto events = pairs_.update(overlaps());
    for (ColliderEntry* c : colliderOrder_) c->live = nullptr;
    for (BodyEntry* b : bodyOrder_) b->live = nullptr;
    dispatch(tree, events);
    deadColliders_.clear();
    deadBodies_.clear();
}

void RigidBodyWorld::Impl::forget(SceneTree& tree) {
    censusGeneration_ = 0;
    census_.clear();
    watched_.clear();
    reported_.clear();
    ++censusCount_;
    auto goneCollider = [](const ColliderEntry* c) {
        Collider* live = c->handle.get();
        return live == nullptr || live != c->key || live->object().destroying();
    };
    const auto leaves = pairs_.drop(goneCollider);
    dispatch(tree, leaves);

    std::vector<ColliderEntry*> colliders;
    for (auto& [key, c] : colliders_) {
        if (goneCollider(c.get())) colliders.push_back(c.get());
    }
    std::vector<BodyEntry*> bodies;
    for (auto& [key, b] : bodies_) {
        RigidBody* live = b->handle.get();
        if (live == nullptr || live != b->key || live->object().destroying()) bodies.push_back(b.get());
    }
    std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::sort(bodies.begin(), bodies.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (ColliderEntry* c : colliders) {
        detach(*c);
        for (auto& [key, b] : bodies_) {
            if (std::find(b->builtParts.begin(), b->builtParts.end(), c) != b->builtParts.end()) {
                std::erase(b->builtParts, c);
                b->shapeDirty = true;
            }
        }
        colliders_.erase(c->key);
    }
    for (BodyEntry* b : bodies) {
        removeBody(*b);
        for (auto& [key, c] : colliders_) {
            if (c->body == b) c->body = nullptr;
        }
        bodies_.erase(b->key);
    }
}

// ---- queries --------------------------------------------------------------------

const btCollisionObject* RigidBodyWorld::Impl::bodyObject(const RigidBody* rb) const {
    if (rb == nullptr) return nullptr;
    auto it = bodies_.find(rb);
    return it != bodies_.end() && it->second->added ? it->second->body.get() : nullptr;
}

bool RigidBodyWorld::Impl::touchesSolid(Vec3 centre, float radius, const RigidBody* ignore) {
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    SolidTouchCallback cb(bodyObject(ignore));
    dynamics_.contactTest(&probe, cb);
    return cb.hit;
}

std::optional<RayHit> RigidBodyWorld::Impl::raycast(Vec3 from, Vec3 to, const RigidBody* ignore) const {
    RayCallback cb(toBt(from), toBt(to), bodyObject(ignore));
    dynamics_.rayTest(toBt(from), toBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.point = toVec3(cb.m_hitPointWorld);
    hit.normal = toVec3(cb.m_hitNormalWorld.normalized());
    hit.distance = glm::length(to - from) * cb.m_closestHitFraction;
    const btCollisionObject* o = cb.m_collisionObject;
    if (o->getUserIndex() == kColliderObjectTag) {
        hit.collider = static_cast<const ColliderEntry*>(o->getUserPointer())->handle.get();
    } else if (o->getUserIndex() == kBodyObjectTag) {
        const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
        if (cb.part >= 0 && cb.part < static_cast<int>(b->builtParts.size())) {
            hit.collider = b->builtParts[static_cast<std::size_t>(cb.part)]->handle.get();
        }
    }
    return hit;
}

void RigidBodyWorld::Impl::teleport(RigidBody& rb) {
    auto it = bodies_.find(&rb);
    if (it == bodies_.end() || it->second->handle.get() != &rb || !it->second->body) return;
    BodyEntry& b = *it->second;
    if (rb.kinematic) {
        b.body->setWorldTransform(toBt(objectPose(rb.object())));
        return;
    }
    placeBody(b, objectPose(rb.object()));
    b.body->setLinearVelocity(toBt(rb.velocity()));
    b.body->setAngularVelocity(toBt(rb.angularVelocity()));
}

std::optional<std::pair<Vec3, Vec3>> RigidBodyWorld::Impl::localBounds(const RigidBody& rb) const {
    auto it = bodies_.find(&rb);
    if (it == bodies_.end() || !it->second->shape || it->second->builtParts.empty()) return std::nullopt;
    btVector3 lo;
    btVector3 hi;
    it->second->shape->getAabb(btTransform::getIdentity(), lo, hi);
    return std::make_pair(toVec3(lo), toVec3(hi));
}

// ---- the public face ------------------------------------------------------------

RigidBodyWorld::RigidBodyWorld() : impl_(std::make_unique<Impl>()) {}
RigidBodyWorld::~RigidBodyWorld() = default;

void RigidBodyWorld::step(SceneTree& tree, float dt) { impl_->step(tree, dt); }
void RigidBodyWorld::forget(SceneTree& tree) { impl_->forget(tree); }
void RigidBodyWorld::moved(SceneObject& object, std::uint64_t note) { impl_->moved(object, note); }

std::optional<RayHit> RigidBodyWorld::raycast(Vec3 from, Vec3 to, const RigidBody* ignore) const {
    return impl_->raycast(from, to, ignore);
}
bool RigidBodyWorld::touchesSolid(Vec3 centre, float radius, const RigidBody* ignore) {
    return impl_->touchesSolid(centre, radius, ignore);
}
void RigidBodyWorld::teleport(RigidBody& body) { impl_->teleport(body); }
std::optional<std::pair<Vec3, Vec3>> RigidBodyWorld::localBounds(const RigidBody& body) const {
    return impl_->localBounds(body);
}

long RigidBodyWorld::stepCount() const { return impl_->steps_; }
std::size_t RigidBodyWorld::bodyCount() const { return impl_->bodies_.size(); }
std::size_t RigidBodyWorld::colliderCount() const { return impl_->colliders_.size(); }
std::size_t RigidBodyWorld::overlapCount() const { return impl_->pairs_.size(); }

}  // namespace wh
