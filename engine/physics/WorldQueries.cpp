// What components ask of the physics world: rays, touches and bounds, and
// moving a body by hand.

#include "engine/physics/RigidBodyWorldImpl.h"

namespace wh {

namespace {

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

}  // namespace wh
