// What components ask of the physics world: rays, touches and bounds, and
// moving a body by hand.

#include "engine/physics/RigidBodyWorldImpl.h"

namespace wh {

namespace {

// The closest hit on the shapes of a body.
class BodyRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    BodyRayCallback(const btVector3& from, const btVector3& to, float before) : ClosestRayResultCallback(from, to) {
        // Starting the closest fraction at before instead of 1 leaves hasHit() false unless some
        // shape is met nearer than that.
        m_closestHitFraction = before;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex. Only a nearer hit
        // is reported, so part ends up as the child of the closest one; -1 means the hit named no
        // child.
        part = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int part = -1;
};

// Calls visit(body) for each body in the dynamics world whose box meets
// lo..hi, in hierarchy order: not water drops (they meet static geometry
// only), nor skip.
template <class Visit>
void eachSolidBody(const std::vector<BodyEntry*>& bodies, const btVector3& lo, const btVector3& hi,
                   const btCollisionObject* skip, Visit visit) {
    for (BodyEntry* b : bodies) {
        // A body outside the world has no broadphase proxy, so added has to be checked before the
        // box is read below.
        if (!b->added || b->builtIgnoreBodies || b->body.get() == skip) continue;
        const btBroadphaseProxy* box = b->body->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(lo, hi, box->m_aabbMin, box->m_aabbMax)) visit(*b);
    }
}

}  // namespace

const btCollisionObject* RigidBodyWorld::Impl::bodyObject(const RigidBody* rb) const {
    if (rb == nullptr) return nullptr;
    auto it = bodies_.find(rb);
    // A body that is unknown or not in the world gives nullptr, which eachSolidBody takes as
    // nobody to skip.
    return it != bodies_.end() && it->second->added ? it->second->body.get() : nullptr;
}

// Tests a ball on the stack that never joins the world. Boxes narrow the candidates first, then
// touching() decides on the real shapes, static colliders before bodies.
bool RigidBodyWorld::Impl::touchesSolid(Vec3 centre, float radius, const RigidBody* ignore) {
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    btVector3 lo;
    btVector3 hi;
    ball.getAabb(probe.getWorldTransform(), lo, hi);
    nearStatic_.clear();
    areas_.grid().near(lo, hi, nearStatic_);
    for (const ColliderEntry* c : nearStatic_) {
        if (touching(probe, *c->shape, toBt(c->pose))) return true;
    }
    bool hit = false;
    // The visitor cannot end the loop, so once hit is set the short circuit spares the remaining
    // bodies the exact test.
    eachSolidBody(bodyOrder_, lo, hi, bodyObject(ignore), [&](BodyEntry& b) { hit = hit || touching(probe, *b.body); });
    return hit;
}

// Static geometry goes first and its fraction caps the search among bodies: with ground at 0.6, a
// body at 0.7 is not reported and one at 0.4 wins. With neither hit the result is nullopt.
std::optional<RayHit> RigidBodyWorld::Impl::raycast(Vec3 from, Vec3 to, const RigidBody* ignore) {
    const btVector3 a = toBt(from);
    const btVector3 b = toBt(to);
    StaticHit ground;
    areas_.grid().ray(a, b, ground);
    // A body counts only when it comes before the static geometry.
    BodyRayCallback onBody(a, b, ground.fraction);
    btVector3 lo = a;
    btVector3 hi = a;
    lo.setMin(b);
    hi.setMax(b);
    const btTransform start(btQuaternion::getIdentity(), a);
    const btTransform end(btQuaternion::getIdentity(), b);
    eachSolidBody(bodyOrder_, lo, hi, bodyObject(ignore), [&](BodyEntry& e) {
        btCollisionWorld::rayTestSingle(start, end, e.body.get(), e.body->getCollisionShape(),
                                        e.body->getWorldTransform(), onBody);
    });
    RayHit hit;
    float fraction = 1.0F;
    if (onBody.hasHit()) {
        fraction = onBody.m_closestHitFraction;
        hit.normal = toVec3(onBody.m_hitNormalWorld.normalized());
        // The cast relies on each body in bodyOrder_ carrying its BodyEntry as user pointer.
        const auto* e = static_cast<const BodyEntry*>(onBody.m_collisionObject->getUserPointer());
        // builtParts is indexed by compound child, so both must keep the same order. Without a
        // valid part the hit still has its point and normal, but no collider is set.
        if (onBody.part >= 0 && onBody.part < static_cast<int>(e->builtParts.size())) {
            hit.collider = e->builtParts[static_cast<std::size_t>(onBody.part)]->handle.get();
        }
    } else if (ground.collider != nullptr) {
        fraction = ground.fraction;
        hit.normal = toVec3(ground.normal);
        hit.collider = ground.collider->handle.get();
    } else {
        return std::nullopt;
    }
    // The fraction runs along the whole segment: 0.25 of a 10 m ray is a hit 2.5 m from its start.
    hit.point = from + (to - from) * fraction;
    hit.distance = glm::length(to - from) * fraction;
    return hit;
}

void RigidBodyWorld::Impl::teleport(RigidBody& rb) {
    auto it = bodies_.find(&rb);
    // The entry must still belong to this very component and have a body; otherwise nothing is
    // moved.
    if (it == bodies_.end() || it->second->handle.get() != &rb || !it->second->body) return;
    BodyEntry& b = *it->second;
    // A kinematic body takes only the pose; its velocities are left as they are.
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
    // The identity pose gives the box in the shape's own frame, whatever the body's place or turn
    // in the world.
    it->second->shape->getAabb(btTransform::getIdentity(), lo, hi);
    return std::make_pair(toVec3(lo), toVec3(hi));
}

}  // namespace wh
