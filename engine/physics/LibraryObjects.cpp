// The physics library's objects for the world's entries: static geometry,
// trigger sensors and bodies made, posed and removed; the bodies' motion
// written back; the trigger overlaps found and reported.

#include <algorithm>

#include "engine/physics/RigidBodyWorldImpl.h"
#include "platform/log.h"

namespace wh {

namespace {

// The world pose of a collider's shape: its object's pose moved by its centre.
Pose colliderPose(const Collider& c) {
    // Pose takes only a position and a rotation here. The object's scale is already in the shape's
    // sizes, through ShapeParams.
    const Transform& t = c.transform();
    return {t.transformPoint(c.center()), t.rotation()};
}

// Exact comparison, with no tolerance: syncBody takes the slightest difference in a part's place
// as a reason to rebuild the body's shape.
bool sameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// Turns a contact test into yes or no. Since hit is never reset, each test needs a fresh callback.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback() {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // The library may also report near points that are still apart. A distance of 0.02 leaves
        // hit alone; 0 or -0.01 sets it.
        if (cp.getDistance() <= 0.0F) hit = true;
        return 0.0F;
    }
    bool hit = false;
};

}  // namespace

// The sensor object itself is kept for addSensor to use again. Clearing posed makes the next
// repose place the collider even if it has not moved.
void RigidBodyWorld::Impl::detach(ColliderEntry& c) {
    areas_.remove(c);
    if (c.sensorAdded) triggers_.removeCollisionObject(c.sensor.get());
    c.sensorAdded = false;
    c.posed = false;
}

// Takes the body out of the simulation but keeps the btRigidBody. With added cleared, a second
// call does nothing and syncBody adds the body again.
void RigidBodyWorld::Impl::removeBody(BodyEntry& b) {
    if (b.added) dynamics_.removeRigidBody(b.body.get());
    b.added = false;
}

bool RigidBodyWorld::Impl::touching(btCollisionObject& a, btCollisionObject& b) {
    OverlapCallback touch;
    triggers_.contactPairTest(&a, &b, touch);
    return touch.hit;
}

// Tests a shape that has no collision object of its own, such as one part of a compound. The
// temporary object is never added to a world and only borrows the shape.
bool RigidBodyWorld::Impl::touching(btCollisionObject& a, btCollisionShape& shape, const btTransform& pose) {
    btCollisionObject b;
    b.setCollisionShape(&shape);
    b.setWorldTransform(pose);
    return touching(a, b);
}

// Makes the sensor on first use and puts it in the trigger world with the current shape. Its user
// pointer is how triggersNear gets back to the entry, so the entry must keep its address while the
// sensor is in that world.
void RigidBodyWorld::Impl::addSensor(ColliderEntry& c) {
    if (!c.sensor) {
        c.sensor = std::make_unique<btCollisionObject>();
        c.sensor->setUserPointer(&c);
        c.sensor->setUserIndex(kColliderObjectTag);
        c.sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // The broadphase box is worked out from the shape on adding, so a sensor with a new shape is
    // taken out and added again.
    if (c.sensorAdded) triggers_.removeCollisionObject(c.sensor.get());
    c.sensor->setCollisionShape(c.shape.get());
    // Triggers never pair with each other: the parts of bodies look them up.
    triggers_.addCollisionObject(c.sensor.get(), kTriggerGroup, 0);
    c.sensorAdded = true;
    c.posed = false;
}

void RigidBodyWorld::Impl::syncCollider(ColliderEntry& c) {
    switch (c.role) {
        case ColliderRole::Static:
            // A new one joins its area when it is posed.
            poseFixed(c);
            break;
        case ColliderRole::Trigger:
            // Posed after integration, when bodies that carry triggers have moved.
            if (!c.sensorAdded || c.sensor->getCollisionShape() != c.shape.get()) addSensor(c);
            break;
        case ColliderRole::Part:
            // A child of its body's shape, which syncBody builds.
            break;
    }
}

// Returns whether the collider was placed anew. The transform version and centre are recorded even
// when the pose comes out the same. Any collider that is not static must have its sensor by now.
bool RigidBodyWorld::Impl::repose(ColliderEntry& c) {
    c.poseVersion = c.live->transform().version();
    c.poseCenter = c.live->center();
    const Pose pose = colliderPose(*c.live);
    if (c.posed && pose == c.pose) return false;
    c.pose = pose;
    c.posed = true;
    if (c.role == ColliderRole::Static) {
        areas_.place(c);
    } else {
        c.sensor->setWorldTransform(toBt(pose));
        // triggersNear and overlaps read the broadphase boxes, which would still show the old
        // place without this.
        triggers_.updateSingleAabb(c.sensor.get());
    }
    return true;
}

// The compound holds only raw pointers to its children, so partShapes keeps them alive. Together
// with builtParts and builtLocals it is also the record syncBody compares against. The btRigidBody
// points at the replaced shape until addBody hands it the new one, so addBody must follow.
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

// Applies shape, mass, kinematic state and collision filter. The body leaves the world first,
// because the library takes the filter only when a body is added.
void RigidBodyWorld::Impl::addBody(BodyEntry& b, RigidBody& rb) {
    if (b.added) dynamics_.removeRigidBody(b.body.get());
    float mass = rb.mass;
    // Written as a negation so that NaN is caught too. The library treats mass 0 as immovable, so
    // a moving body with mass 0 gets 1.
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
        // A body without colliders keeps this stand-by inertia, (2, 2, 2) for mass 2, because an
        // empty shape cannot work one out.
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
    // A smallest side of 0.2 gives a threshold of 0.1 and a swept radius of 0.08. The floor of
    // 0.01 keeps the threshold above 0, which would switch the sweep off.
    const float smallest = std::max(0.01F, std::min({ext.x(), ext.y(), ext.z()}));
    b.body->setCcdMotionThreshold(0.5F * smallest);
    b.body->setCcdSweptSphereRadius(0.4F * smallest);
    // A kinematic body against static geometry would be two immovable things
    // in contact: the library would find the contacts and the solver skip them.
    const bool ignore = rb.bodyState().ignoreBodies;
    const int mask = ignore ? kStaticGroup : (rb.kinematic ? kBodyGroup : (kStaticGroup | kBodyGroup));
    dynamics_.addRigidBody(b.body.get(), ignore ? kDropGroup : kBodyGroup, mask);
    b.added = true;
    // The mass as the game set it, not the 1 that may replace it; otherwise a body with mass 0
    // would look changed and be added again on every sync.
    b.builtMass = rb.mass;
    b.builtKinematic = rb.kinematic;
    b.builtIgnoreBodies = ignore;
}

// Puts the body at a pose as a jump, not a motion: the interpolation transform moves along, so a
// kinematic body gets no velocity from the distance. Velocities stay, but forces are cleared, so
// syncBody applies its forces afterwards.
void RigidBodyWorld::Impl::placeBody(BodyEntry& b, const Pose& pose) {
    const btTransform t = toBt(pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->clearForces();
    if (b.added) dynamics_.updateSingleAabb(b.body.get());
    b.written = pose;
    b.hasWritten = true;
}

// Brings the library's body in line with the game's before a step. Shape and body are rebuilt only
// on a change, while velocities, drag, gravity and forces are handed over each time; writeBack
// returns the results.
void RigidBodyWorld::Impl::syncBody(BodyEntry& b, float dt) {
    RigidBody& rb = *b.live;
    bool changed = b.shapeDirty || b.parts != b.builtParts;
    // Runs only when the part lists are equal, so partShapes and builtLocals have an entry for
    // every index.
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
        // The pose is pushed only if it differs from the one last written, meaning the game moved
        // the object. Otherwise the library goes on from its own transform.
        if (fresh || !b.hasWritten || !(now == b.written)) placeBody(b, now);
        // With a drag of 2 and dt of 0.02 the body keeps 1 / 1.04, about 0.96, of its velocity.
        // The factor stays above 0, so drag cannot reverse a motion, and negative drag counts as
        // 0. The library's own damping is set to 0 below so that nothing is slowed twice.
        const float keepLinear = 1.0F / (1.0F + std::max(rb.linearDrag, 0.0F) * dt);
        const float keepAngular = 1.0F / (1.0F + std::max(rb.angularDrag, 0.0F) * dt);
        b.body->setLinearVelocity(toBt(s.velocity * keepLinear));
        // The library turns by the raw angular velocity; locked axes must not carry any.
        b.body->setAngularVelocity(toBt(s.angularVelocity * s.angularFactor * keepAngular));
        b.body->setAngularFactor(toBt(s.angularFactor));
        // Must come after addBody, since adding a body to the world gives it the world's gravity.
        b.body->setGravity(rb.useGravity ? btVector3(0.0F, -kGravity, 0.0F) : btVector3(0.0F, 0.0F, 0.0F));
        if (s.force != Vec3(0.0F)) b.body->applyCentralForce(toBt(s.force));
        if (s.torque != Vec3(0.0F)) b.body->applyTorque(toBt(s.torque));
    }
    b.body->setFriction(s.friction);
    b.body->setDamping(0.0F, 0.0F);
    // Forces last for one sync. They are dropped for kinematic bodies too, so none pile up until
    // the body is released.
    s.force = Vec3(0.0F);
    s.torque = Vec3(0.0F);
}

// Copies the simulated motion to the game's objects; kinematic bodies are left out because the
// game sets their pose.
void RigidBodyWorld::Impl::writeBack() {
    for (BodyEntry* b : bodyOrder_) {
        RigidBody& rb = *b->live;
        if (rb.kinematic || !b->added) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = rb.object().transform();
        tr.setPosition(toVec3(t.getOrigin()));
        tr.setRotation(toQuat(t.getRotation()));
        // Read back from the object, not taken from the library, so that rounding in the transform
        // does not look like a move by the game in syncBody.
        b->written = objectPose(rb.object());
        b->hasWritten = true;
        rb.bodyState().velocity = toVec3(b->body->getLinearVelocity());
        rb.bodyState().angularVelocity = toVec3(b->body->getAngularVelocity());
    }
}

void RigidBodyWorld::Impl::updateSensors() {
    for (ColliderEntry* c : colliderOrder_) {
        if (c->role == ColliderRole::Trigger && c->sensorAdded) poseFixed(*c);
    }
}

// Appends the triggers whose boxes meet the given box, without clearing found. Boxes only narrow
// the choice; the caller still has to test the shapes. Every object in this broadphase must be a
// sensor whose user pointer is its entry.
void RigidBodyWorld::Impl::triggersNear(const btVector3& lo, const btVector3& hi, std::vector<ColliderEntry*>& found) {
    struct Leaf final : btDbvt::ICollide {
        explicit Leaf(std::vector<ColliderEntry*>& f) : found(f) {}
        void Process(const btDbvtNode* leaf) override {
            const auto* o =
                static_cast<const btCollisionObject*>(static_cast<btDbvtProxy*>(leaf->data)->m_clientObject);
            found.push_back(static_cast<ColliderEntry*>(o->getUserPointer()));
        }
        std::vector<ColliderEntry*>& found;
    };
    // The broadphase's two trees, walked without the allocation its own
    // aabbTest makes on every call.
    Leaf leaf(found);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvt& tree : triggerBroadphase_.m_sets) tree.collideTVNoStackAlloc(tree.m_root, box, nodes_, leaf);
}

// Lists the (trigger, other) pairs that touch now, one per collider: a body with two parts inside
// a trigger gives two pairs. The sensors must be posed before this, as both searches use their
// boxes.
std::vector<TriggerPairs::Pair> RigidBodyWorld::Impl::overlaps() {
    std::vector<TriggerPairs::Pair> found;
    // The parts of each body whose box meets a trigger's, against those triggers.
    for (BodyEntry* b : bodyOrder_) {
        if (!b->added || b->parts.empty()) continue;
        const btTransform& at = b->body->getWorldTransform();
        btVector3 lo;
        btVector3 hi;
        b->shape->getAabb(at, lo, hi);
        nearTriggers_.clear();
        triggersNear(lo, hi, nearTriggers_);
        for (ColliderEntry* part : b->parts) {
            // Parts have no world pose of their own; it follows from the body's pose and the
            // part's place in it.
            const btTransform pose = at * part->local;
            for (ColliderEntry* trigger : nearTriggers_) {
                // A body's own trigger does not report the body.
                if (trigger->body == b) continue;
                if (touching(*trigger->sensor, *part->shape, pose)) found.emplace_back(trigger, part);
            }
        }
    }
    // A trigger that belongs to a body also sees static geometry.
    for (ColliderEntry* trigger : colliderOrder_) {
        // Triggers without a body are skipped, so they report the parts of bodies but never static
        // geometry.
        if (trigger->role != ColliderRole::Trigger || trigger->body == nullptr || !trigger->sensorAdded) continue;
        const btBroadphaseProxy* box = trigger->sensor->getBroadphaseHandle();
        nearStatic_.clear();
        areas_.grid().near(box->m_aabbMin, box->m_aabbMax, nearStatic_);
        for (ColliderEntry* other : nearStatic_) {
            if (touching(*trigger->sensor, *other->shape, toBt(other->pose))) found.emplace_back(trigger, other);
        }
    }
    return found;
}

// Passes the events on in order. If an earlier callback has destroyed one of the two colliders,
// the lock fails and the event is dropped.
void RigidBodyWorld::Impl::dispatch(SceneTree& tree, const std::vector<TriggerEvent>& events) {
    for (const TriggerEvent& e : events) {
        // Keep both alive through the callbacks (a callback may destroy either).
        std::shared_ptr<Collider> trigger = e.trigger->handle.weak().lock();
        std::shared_ptr<Collider> other = e.other->handle.weak().lock();
        if (!trigger || !other) continue;
        tree.dispatchTrigger(*trigger, *other, e.phase);
    }
}

}  // namespace wh
